// The extra statements at start-up.
#include "driver/extras.h"

#include "cmdfile/runkinds.h"
#include "extra/driver.h"
#include "modules/stores.h"
#include "runctl/errors.h"
#include "runctl/text.h"

namespace novek::driver {

void parse_extra_statements(Start& S, int32_t& EXSWRT, std::string& E) {
  Rxinc5& X = RXINC5;
  ModelTables& T = model_tables();
  const int32_t files_model = T.NUMFL;
  S.NUMDS = S.head.g(9);
  ExtraPhase A;
  A.EXSWRT = 0;
  // Whether the program accepts extra statements is the last capability
  // flag of the Auxiliary Statement file's head.
  A.XSCAP = S.head.f(17);
  A.EL2UN = S.EL2UN;
  ExtraTables tables{X, T, KMRUN.NSTEL, S.NUMDS};
  KMPEAC(A, tables, WQCM, E);
  S.units.extra_work = A.EXSUN;
  file_flags().extra_work_opened = A.EXSOPN;
  EXSWRT = A.EXSWRT;
  if (is_error(E)) return;
  // An xfile statement marks a row "a" when it gives the actual name and "u"
  // when it does not; for the run's naming "a" means a name still to be
  // given by a "file" statement. So a given name becomes the file's fixed
  // name, and a file declared without one waits for its "file" statement.
  for (int64_t k = int64_t{files_model} + 1; k <= T.NUMFL && k <= X.FLSTAT.extent(); ++k)
    X.FLSTAT(k) = X.FLSTAT(k) == 'a' ? 'o' : 'a';
  if (T.NUMFL > files_model && X.FLUDST.allocated()) {
    const int64_t first = int64_t{files_model} + 1, after = int64_t{T.NUMFL} + 1;
    if (after <= X.FLUDST.extent()) X.FLUDST(after) = X.FLUDST(first);
    for (int64_t k = first; k <= T.NUMFL && k <= X.FLUDST.extent(); ++k) X.FLUDST(k) = 'n';
  }
}

}  // namespace novek::driver
