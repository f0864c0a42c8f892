#include "modeltables/rwstmt.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "cmdfile/auxfiles.h"
#include "cmdfile/datafiles.h"
#include "files/headerarray/hafile.h"
#include "files/openseq.h"
#include "host/hostfile.h"
#include "modeltables/checks.h"
#include "modeltables/fields.h"
#include "modeltables/flags.h"
#include "modeltables/records.h"
#include "modeltables/rwengine.h"
#include "modeltables/sets.h"
#include "modules/stores.h"
#include "storage/shapes.h"
#include "modules/workarrays.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/runcontrol.h"
#include "runctl/text.h"
#include "storage/model.h"

namespace novek {

namespace rw {

void internal(const std::string& TEXT, std::string& ERRMES) { internal_error(kEngine, TEXT, ERRMES); }

void raised(const std::string& TEXT, std::string& ERRMES) {
  ERRMES = TEXT;
  PERETM(kEngine, ERRMES);
}

bool in_range(const char* TAG, int32_t ENTRY, int64_t VALUE, int64_t LO, int64_t HI, std::string& ERRMES,
              const char* TEXT) {
  if (VALUE >= LO && VALUE <= HI) return true;
  aux_range_error("Auxiliary Statement", TAG, ENTRY, VALUE, LO, HI, ERRMES);
  if (TEXT != nullptr) ERRMES = TEXT;
  PERETM(kEngine, ERRMES);
  return false;
}

int64_t Stmt::declared_size() const {
  int64_t n = 1;
  for (int32_t d : D) n *= d;
  return n;
}

SetTables set_tables() {
  const Rxinc5& m = RXINC5;
  SetTables t;
  t.MMNST = m.MMNST;
  t.STNM = &m.STNM.v;
  t.STELST.assign(m.STELST.v.begin(), m.STELST.v.end());
  t.ELAD = &m.ELAD.v;
  t.MMEL = RXINC3.MMEL;
  t.STEL = &RXINC3.STEL.v;
  t.SSZ = &m.SSZ.v;
  return t;
}

bool failed_here(std::string& ERRMES) {
  if (!is_error(ERRMES)) return false;
  PERET(kEngine);
  return true;
}

std::span<float> rwork() { return std::span<float>(WQRWK.RWORK.data(), WQRWK.RWORK.v.size()); }
std::span<int32_t> iwork() { return std::span<int32_t>(WQIWK.IWORK.data(), WQIWK.IWORK.v.size()); }

std::string rdt_header(int32_t READNO) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%04d", ((READNO % 10000) + 10000) % 10000);
  return digits;
}

namespace {

// The text order of a read, or of a write (the option's order at the
// terminal).
std::string text_order(const Stmt& x, char ACTION) {
  return ACTION == 'w' && x.st.FLNO == -1 ? x.S.TRMORD : x.st.TXOO;
}

}  // namespace

R7Args text_args(Stmt& x, char ACTION, std::span<float> values) {
  const DataStmt& st = x.st;
  R7Args a;
  a.ACTTP = ACTION;
  a.IUNIT = x.unit;
  a.AVCH = st.ACTP == 'S' ? 'v' : 'a';
  a.KNOWSZ = 1;
  a.NDIM = st.NARG;
  a.ADIM = dim7(x.D);
  a.ARRAY = values;
  a.ASTART = dim7(x.F);
  a.DVEC = WQRWK.DRWORK;
  a.DVECNM = "DWA";
  a.VEC = rwork();
  a.VSTART = 1;
  a.SZ = dim7(x.M);
  a.DFTOPT = text_order(x, ACTION);
  a.SEPCH = st.TXSEP;
  a.LINEW = x.line_width;
  a.NOLAB = x.S.NEL;
  a.SETINF = 1;
  a.CNAME = st.CNAME;
  for (size_t k = 0; k < static_cast<size_t>(st.NARG); ++k) {
    a.SETNO[k] = x.shown_set(k);
    a.ELPOS[k] = st.part.IEINT[k];
  }
  a.sets = set_tables();
  a.REPRT = x.S.ECHO1;
  return a;
}

I2Args int_text_args(Stmt& x, char ACTION, std::span<int32_t> values) {
  const DataStmt& st = x.st;
  I2Args a;
  a.ACTTP = ACTION;
  a.IUNIT = x.unit;
  a.DFTOPT = text_order(x, ACTION);
  a.NDIM = st.NARG;
  a.SEPCH = st.TXSEP;
  a.LINEW = x.line_width;
  if (st.ACTP == 'S') {
    a.IARRAY = iwork();
    a.ADIM = {std::max(x.M[0], 1), std::max(x.M[1], 1)};
    a.ASTART = {1, 1};
  } else {
    a.IARRAY = values;
    a.ADIM = {x.D[0], x.D[1]};
    a.ASTART = {x.F[0], x.F[1]};
  }
  a.SZ = {x.M[0], x.M[1]};
  a.NOLAB = x.S.NEL;
  a.SETINF = 1;
  a.CNAME = st.CNAME;
  for (size_t k = 0; k < static_cast<size_t>(std::min(st.NARG, 2)); ++k) {
    a.SETNO[k] = x.shown_set(k);
    a.ELPOS[k] = st.part.IEINT[k];
  }
  a.sets = set_tables();
  a.REPRT = x.S.ECHO1;
  return a;
}

namespace {

// The store position CSWKST and the room from it, reported as the
// position out of range of the store named NAME.
bool position_ok(int32_t CSWKST, int64_t capacity, int64_t need, const char* NAME, std::string& ERRMES) {
  if (CSWKST >= 1 && CSWKST <= capacity) {
    if (need <= capacity - CSWKST + 1) return true;
    WQTO2("\\n \\%\\% The statement's array of %i values does not fit the store %s.", " ", NAME, " ",
          static_cast<int32_t>(std::min<int64_t>(need, INT32_MAX)), 0, ERRMES);
    if (!is_error(ERRMES)) raised("E-Coefficient larger than its store", ERRMES);
    return false;
  }
  const std::string piece = std::string("\\n \\%\\% CSPOS=%i, ") + NAME + "=%i, CSPOS out of range";
  WQTO2(piece, " ", " ", " ", CSWKST, static_cast<int32_t>(std::min<int64_t>(capacity, INT32_MAX)), ERRMES);
  if (!is_error(ERRMES)) internal("E-CSPOS out of range", ERRMES);
  return false;
}

}  // namespace

std::span<float> real_values(Stmt& x, std::string& ERRMES) {
  const int64_t need = x.declared_size();
  if (x.st.CSOW != 0) {
    if (need > static_cast<int64_t>(x.RCOW.size())) {
      // Only a statement record that keeps a coefficient on the work file
      // against the program's own layout gets here.
      damaged_unit_file(aux_statement_unit(), "statement " + std::to_string(x.st.IGNO) +
                                                  " of it keeps a coefficient on the coefficient work file that does "
                                                  "not fit it");
      raised("E-DRCOW error", ERRMES);
      return {};
    }
    return x.RCOW.first(static_cast<size_t>(need));
  }
  Rxinc4& v = RXINC4;
  const int64_t cap = std::min<int64_t>(v.DRCMEM, v.RCMEM.extent());
  if (!position_ok(x.st.CSWKST, cap, need, "DRCMEM", ERRMES)) return {};
  return std::span<float>(v.RCMEM.data() + (x.st.CSWKST - 1), static_cast<size_t>(need));
}

std::span<int32_t> int_values(Stmt& x, std::string& ERRMES) {
  if (x.st.CSOW != 0) {
    internal("E-Integers should be in memory", ERRMES);
    return {};
  }
  if (x.st.NARG > 2) {
    internal("E-Int coeffs must have dim at most 2 here", ERRMES);
    return {};
  }
  Rxinc4& v = RXINC4;
  const int64_t cap = std::min<int64_t>(v.DICMEM, v.ICMEM.extent());
  if (!position_ok(x.st.CSWKST, cap, x.declared_size(), "DICMEM", ERRMES)) return {};
  return std::span<int32_t>(v.ICMEM.data() + (x.st.CSWKST - 1), static_cast<size_t>(x.declared_size()));
}

}  // namespace rw

using namespace rw;

namespace {

// Whether the statement is carried out at this step.
int32_t decide(const RwStep& S, const DataStmt& st) {
  const bool first = S.KSUBIN == 1 && S.FSTSTP != 0;
  const bool prelim = KMRUN.PRELIM;
  if (st.IGTYPE == "rd") {
    int32_t d = 0;
    if (!prelim) {
      if (st.CSUPD != 'y' && S.FSTSTP == 0)
        d = 0;
      else if (S.KSTEPA == 1 && S.KSUBIN == 1 && st.INITLT != 'y')
        d = 0;
      else
        d = 1;
    } else {
      d = st.INITLT == 'y' ? 1 : 0;
    }
    if (RXINC5.DOIG(st.IGNO) == 'n') d = 0;
    return d;
  }
  if (prelim) return 0;
  if (st.IGTYPE == "ds") return ((first || S.DWSDIS != 0) && S.DODS != 0) ? 1 : 0;
  if (st.UPDMOD == 0) return ((first || S.DWSTRM != 0) && S.DOWR != 0) ? 1 : 0;
  if (S.UPDALT == 0) return S.DOWR != 0 ? 1 : 0;
  return (st.CSUPD == 'y' || S.DOWR != 0) ? 1 : 0;
}

// Declared extents, first positions, counts and full sizes of the
// arguments.
bool bounds(Stmt& x, std::string& ERRMES) {
  const Rxinc5& m = RXINC5;
  const DataStmt& st = x.st;
  const bool upper = KMRUN.MEMFIX == 0 && !KMRUN.PRELIM;
  for (size_t k = 0; k < 7; ++k) x.D[k] = x.F[k] = x.M[k] = x.FULL[k] = 1;
  for (size_t k = 0; k < static_cast<size_t>(st.NARG); ++k) {
    const int32_t s = st.ARGSET[k];
    const int32_t ssz = m.SSZ(s);
    x.D[k] = std::max(upper ? m.SZUB(s) : ssz, 1);
    x.FULL[k] = ssz;
    x.F[k] = 1;
    x.M[k] = ssz;
    const int32_t e = st.part.IEINT[k];
    if ((st.ACTP == 'c' || st.ACTP == 'S') && e > 0) {
      if (!in_range("IEINT", static_cast<int32_t>(k) + 1, e, 1, std::max(ssz, 0), ERRMES)) return false;
      x.F[k] = e;
      x.M[k] = 1;
    } else if (st.ACTP == 'S') {
      x.M[k] = m.SSZ(st.part.SSARG[k]);
    }
    if (int64_t{x.F[k]} + x.M[k] - 1 > x.D[k]) {
      WQTO2("\\n \\%\\% Argument %i of '%s' does not fit the size of its set.", " ", st.CNAME, " ",
            static_cast<int32_t>(k) + 1, 0, ERRMES);
      if (!is_error(ERRMES)) raised("E-Argument outside its set", ERRMES);
      return false;
    }
  }
  return true;
}

// Medium, logical file, header and unit of a READ or WRITE.
bool choose_medium(Stmt& x, std::string& ERRMES) {
  const Rxinc5& m = RXINC5;
  const DataStmt& st = x.st;
  const RwStep& S = x.S;
  x.file = st.FLNO;
  x.header = st.HEADER;
  x.fset = x.is_read() ? S.RDFSNO : S.WRFSNO;
  if (st.FLFORM == 'h') {
    x.medium = 'h';
  } else if (st.UPDMOD == 0) {
    x.medium = 't';
    if (x.is_read() && S.LATER != 0) {
      x.medium = 'h';
      x.header = st.NWHEAD;
      x.file = st.NWFLNO;
    }
  } else {
    x.medium = 'h';
    x.file = st.NWFLNO;  // the file after the model's (checked with the records)
    if (S.WRFSNO == 2) x.fset = 5;
  }
  if (x.file != -1 && !in_range("FLNO", st.IGNO, x.file, 1, m.MMNFL, ERRMES)) return false;
  if (x.medium == 'h') {
    x.unit = kHeaderArrayUnit;
    x.hunit = x.is_read() ? x.R.U.RDUN : x.R.U.WRUN;
    return true;
  }
  if (x.file == -1 && st.UPDMOD == 0) {
    x.unit = 0;
    if (x.is_read() && S.KSTEPA == 1 && S.KSUBIN == 1 && KMRUN.MEMFIX != 0) {
      x.medium = 'h';
      x.unit = kHeaderArrayUnit;
      x.hunit = S.RDTUN;
      x.header = rdt_header(st.READNO);
      x.from_rdt = true;
    } else if (x.is_read() && KMRUN.PRELIM) {
      x.keep_rdt = true;
    }
  } else if (x.file == -1) {
    x.unit = 0;
  } else if (m.AFN(x.file).find_first_not_of(' ') == std::string::npos) {
    x.unit = 0;
  } else {
    x.unit = x.is_read() ? x.R.U.RDUN : x.R.U.WRUN;
  }
  if ((x.from_rdt || x.keep_rdt) && S.RDTUN == 0) {
    internal("E-RDT file not open", ERRMES);
    return false;
  }
  if (x.from_rdt) {
    WQREW(S.RDTUN, ERRMES);
    if (is_error(ERRMES)) {
      PERET(kEngine);
      return false;
    }
  }
  return true;
}

// Whether a WRITE goes on at this step.
bool write_goes_on(const Stmt& x) {
  const RwStep& S = x.S;
  const DataStmt& st = x.st;
  // Between the steps of a pass the updated values stay in memory, where
  // the next step's READs take them; only the low-memory option keeps them
  // on the files of sets 3 and 4 (no such file exists without it).
  if (st.UPDMOD != 0 && (x.fset == 3 || x.fset == 4) && S.UCS == 0) return false;
  if ((S.KATTMP == 1 && S.FSTSTP != 0) || st.UPDMOD != 0) {
    return !(st.UPDMOD != 0 && st.INITLT == 'n' && S.KSTEPA == S.NITER && S.KSUBIN == S.NSUBIN && S.SUI == 0);
  }
  return x.terminal();
}

// Opens the logical file on the read or write unit when another one is
// open there.
bool open_file(Stmt& x, std::string& ERRMES) {
  if (x.file <= 0 || x.from_rdt || (x.medium == 't' && x.unit == 0)) return true;
  Rxinc5& m = RXINC5;
  DataUnits& U = x.R.U;
  const int64_t at = x.file + static_cast<int64_t>(m.MMNFL) * (x.fset - 1);
  if (x.is_read()) {
    if (x.file == U.LFNORD) return true;
    KMCFN(m.MMNFL, m.AFN, x.file, x.fset, ERRMES);
    char form = ' ';
    if (!is_error(ERRMES))
      KMCOFL(m.AFN(at), U.RDUN, U.LFNORD, form, 'r', x.medium, x.file, x.fset, m.MMNFL, m.AFS, 0, ERRMES);
  } else {
    if (x.file == U.LFNOWR) return true;
    const int32_t recl = (x.medium == 't' && m.FLRLS(x.file) > 0) ? m.FLRLS(x.file) : 0;
    KMCFN(m.MMNFL, m.AFN, x.file, x.fset, ERRMES);
    if (!is_error(ERRMES))
      KMCOFL(m.AFN(at), U.WRUN, U.LFNOWR, U.FMWR, 'w', x.medium, x.file, x.fset, m.MMNFL, m.AFS, recl, ERRMES);
    if (!is_error(ERRMES)) U.FMWR = x.medium;
  }
  if (is_error(ERRMES)) {
    PERET(kEngine);
    return false;
  }
  return true;
}

// Frees the work arrays of a coefficient statement.
bool free_work(std::string& ERRMES) {
  WQDRW(ERRMES);
  if (!is_error(ERRMES)) WQDIW(ERRMES);
  if (is_error(ERRMES)) {
    PERET(kEngine);
    return false;
  }
  return true;
}

// What the fields of a statement name, checked against the records of the
// things named: the statement's own row of the statement table (its kind,
// the coefficient its list starts with, its place among the READs and the
// WRITEs), the coefficient's name, type, argument sets and store, a set's
// name, the READ's file, header and argument pattern, the WRITE's file and
// header, and the file and header an update writes. Names and headers are the same
// whatever their letter case.
// A number beyond the counts of the Statement file's own head is damage of
// that file; a field that names another thing than the Table file's record
// of it is a disagreement of the two files, either of which may be the
// damaged one: both are named, with the entries of each. Either is refused
// before anything is read or written.
bool fits_model(const Stmt& x, std::string& ERRMES) {
  const DataStmt& st = x.st;
  const Rxinc5& m = RXINC5;
  const ModelTables& T = x.R.T;
  const std::string number = std::to_string(st.IGNO);
  const auto refused = [&](const std::string& why) {
    damaged_unit_file(x.S.AXSUN, "statement " + number + " of it " + why);
    raised("E-Statement does not fit what it names", ERRMES);
    return false;
  };
  const auto disagree = [&](const std::string& statement, const std::string& table) {
    aux_files_disagree(x.S.AXSUN, "statement " + number + " of the Statement file " + statement, table);
    raised("E-Statement does not fit what it names", ERRMES);
    return false;
  };
  const auto name = [](const std::string& t) { return "'" + shown_text(trim_right(t)) + "'"; };
  const bool coefficient = st.CSTP == 'r' || st.CSTP == 'i';
  const std::string kind = st.IGTYPE == "rd" ? "READ" : st.IGTYPE == "wr" ? "WRITE" : "DISPLAY";
  // The data statements of the data phase are rows of the statement table;
  // the update's WRITEs follow the model's statements and have none. A
  // table left empty (a statement table without coefficient lists, a model
  // without coefficients or READs) has nothing to check against.
  if (st.UPDMOD == 0 && m.NCSRIG.extent() > 0) {
    if (st.IGNO > m.NUMIG || st.IGNO > m.IGTP.extent() || st.IGNO > m.NCSRIG.extent())
      return refused("has a number beyond the " + std::to_string(m.NUMIG) + " statements of the model");
    // A WRITE of a set mapping is a statement of the kind "wr" too.
    const std::string& row = m.IGTP(st.IGNO);
    if (row != st.IGTYPE)
      return disagree("is a " + kind, table_holds("IGTP", st.IGNO, row));
    int64_t before = 0;
    int32_t reads = 0;
    for (int32_t ig = 1; ig <= st.IGNO; ++ig) {
      if (m.IGTP(ig) == "rd") ++reads;
      if (ig < st.IGNO) before += m.NCSRIG(ig);
    }
    if (x.is_read() && st.READNO != reads)
      return disagree("is READ " + std::to_string(st.READNO),
                      "entries 1 to " + number + " of the Table file's table 'IGTP' make it READ " +
                          std::to_string(reads));
    // A WRITE's row of the write tables: its file and header.
    const int32_t writes = x.is_write() ? write_numbers()[static_cast<size_t>(st.IGNO)] : 0;
    if (x.is_write() && m.NUMWR > 0) {
      if (writes > m.NUMWR || writes > m.WRFLN.extent() || writes > m.WRHD.extent())
        return disagree("is a WRITE", "entries 1 to " + number + " of the Table file's table 'IGTP' make it WRITE " +
                                          std::to_string(writes) + ", beyond the model's " + std::to_string(m.NUMWR));
      if (m.WRFLN(writes) != st.FLNO)
        return disagree("writes to logical file " + std::to_string(st.FLNO),
                        table_holds("WRFN", writes, m.WRFLN(writes)) + " for its WRITE " + std::to_string(writes));
      if (st.FLFORM == 'h' && !same_header(m.WRHD(writes), st.HEADER))
        return disagree("writes the header " + name(st.HEADER),
                        table_holds("WRHD", writes, m.WRHD(writes)) + " for its WRITE " + std::to_string(writes));
    }
    if (coefficient) {
      const int32_t listed = m.NCSRIG(st.IGNO);
      if (listed < 1)
        return disagree("concerns coefficient " + std::to_string(st.CSNO), table_holds("NCSR", st.IGNO, listed));
      const int32_t first = before >= 0 && before + 1 <= m.CSRIG.extent() ? m.CSRIG(before + 1) : 0;
      if (first != st.CSNO)
        return disagree("concerns coefficient " + std::to_string(st.CSNO),
                        table_holds("CSRI", before + 1, first) + ", the first of its statement " + number);
    }
  }
  if (coefficient && T.NUMCS > 0) {
    if (st.CSNO > T.NUMCS)
      return refused("names coefficient " + std::to_string(st.CSNO) + ", beyond the model's " +
                     std::to_string(T.NUMCS));
    const size_t k = static_cast<size_t>(st.CSNO - 1);
    const std::string what = "coefficient " + std::to_string(st.CSNO);
    if (!same_model_name(st.CNAME, T.CSNM[k]))
      return disagree("names " + what + " " + name(st.CNAME), table_holds("CSNM", st.CSNO, T.CSNM[k]));
    if (k >= T.CSTP.size() || st.CSTP != T.CSTP[k])
      return disagree("takes " + what + " for one of the type '" + std::string(1, st.CSTP) + "'",
                      table_holds("CSTP", st.CSNO, k < T.CSTP.size() ? std::string(1, T.CSTP[k]) : std::string()));
    if (st.NARG != T.CNIN[k])
      return disagree("gives " + what + " the argument count " + std::to_string(st.NARG),
                      table_holds("CNIN", st.CSNO, T.CNIN[k]));
    for (int32_t j = 0; j < st.NARG; ++j) {
      const int64_t at = int64_t{T.CSTNPS[k]} - 1 + j;
      const int32_t set = at >= 0 && at < static_cast<int64_t>(T.CSTN.size()) ? T.CSTN[static_cast<size_t>(at)] : 0;
      if (st.ARGSET[static_cast<size_t>(j)] != set)
        return disagree("gives argument " + std::to_string(j + 1) + " of " + what + " the set " +
                            std::to_string(st.ARGSET[static_cast<size_t>(j)]),
                        table_holds("CSTN", at + 1, set));
    }
    if ((st.CSOW != 0) != (T.CSOW[k] != 0))
      return disagree(std::string(st.CSOW != 0 ? "keeps " : "does not keep ") + what +
                          " on the coefficient work file",
                      table_holds("CSOW", st.CSNO, T.CSOW[k] != 0 ? "y" : "n"));
    // Whether the coefficient is updated between steps is the program's
    // own (its update routine): an update's WRITE writes, and a READ at
    // the later steps of a pass takes, the values of the update store
    // exactly when it is. The flag is checked where the run reads it: in
    // an update's WRITE, and in a READ at a later step or in a pass of
    // several steps (a one-step run never reads it there).
    const bool read_later = x.is_read() && ((x.S.FSTSTP == 0 && !KMRUN.PRELIM) || x.S.NITER > 1);
    if (x.S.OWNUPD != 0 && (read_later || st.UPDMOD != 0) && x.S.UPDALT == 0 &&
        (st.CSUPD == 'y') != (update_shape(st.CSNO).form != Form::none)) {
      damaged_unit_file(x.S.AXSUN, "statement " + std::to_string(st.IGNO) + " of it marks " + what + " " +
                                       (st.CSUPD == 'y' ? "updated" : "not updated") + " ('" +
                                       shown_text(std::string(1, st.CSUPD)) + "'), which the program " +
                                       (st.CSUPD == 'y' ? "does not update" : "updates") + " between steps");
      raised("E-Unexpected CSUPD", ERRMES);
      return false;
    }
  } else if (st.CSTP == 's' && -st.CSNO <= m.STNM.extent() && !same_model_name(st.CNAME, m.STNM(-st.CSNO))) {
    return disagree("names set " + std::to_string(-st.CSNO) + " " + name(st.CNAME),
                    table_holds("STNM", -st.CSNO, m.STNM(-st.CSNO)));
  }
  // The READ a statement concerns: a READ's own row of the read tables,
  // and for a WRITE the READ of the same coefficient.
  if ((x.is_read() || (x.is_write() && coefficient)) && st.READNO > 0 && T.NUMRD > 0) {
    if (st.READNO > T.NUMRD)
      return refused("concerns READ " + std::to_string(st.READNO) + ", beyond the model's " +
                     std::to_string(T.NUMRD));
    const size_t r = static_cast<size_t>(st.READNO - 1);
    const std::string read = "READ " + std::to_string(st.READNO);
    if (coefficient && T.RDCSNO[r] != st.CSNO) {
      // The coefficient of a READ is the first of its statement's list.
      int32_t k = 0;
      int64_t at = 0, p = 0;
      for (int32_t ig = 1; ig <= m.NUMIG && ig <= m.IGTP.extent() && ig <= m.NCSRIG.extent() && at == 0; ++ig) {
        if (m.IGTP(ig) == "rd" && ++k == st.READNO) at = p + 1;
        p += m.NCSRIG(ig);
      }
      return disagree("concerns " + read + " as one of coefficient " + std::to_string(st.CSNO),
                      table_holds("CSRI", at, T.RDCSNO[r]) + ", the coefficient of its " + read);
    }
    if (x.is_read()) {
      if (T.RDFLN[r] != st.FLNO)
        return disagree("(" + read + ") reads from logical file " + std::to_string(st.FLNO),
                        table_holds("RDFN", st.READNO, T.RDFLN[r]));
      if (st.FLFORM == 'h' && !same_header(T.RDHD[r], st.HEADER))
        return disagree("(" + read + ") reads the header " + name(st.HEADER), table_holds("RDHD", st.READNO, T.RDHD[r]));
      for (int32_t j = 1; j <= 7; ++j) {
        const size_t a = static_cast<size_t>(j - 1);
        const int32_t want = j > st.NARG ? 0 : st.part.IEINT[a] > 0 ? -st.part.IEINT[a] : st.part.SSARG[a];
        const int32_t held = const_cast<ModelTables&>(T).rdag(st.READNO, j);
        if (held != want)
          return disagree("(" + read + ") reads another part of its coefficient, " + std::to_string(want) +
                              " at argument " + std::to_string(j),
                          table_holds("RDAG", st.READNO + int64_t{T.NUMRD} * (j - 1), held));
      }
    }
  }
  // An update writes the updated version of a Header Array file the run
  // updates.
  if (x.is_write() && st.UPDMOD != 0 && st.FLFORM == 'h' && m.FLTYP.extent() > 0) {
    const std::string writes = "writes updated values to logical file " + std::to_string(st.FLNO);
    if (st.FLNO < 1 || st.FLNO > m.FLTYP.extent() || st.FLNO > m.FLFM.extent() || st.FLNO > m.FLSM.extent() ||
        st.FLNO > m.FLUDST.extent())
      return refused(writes + ", which is no file of the model");
    if (m.FLFM(st.FLNO) != 'h')
      return disagree(writes + " as a Header Array file", table_holds("FLFM", st.FLNO, std::string(1, m.FLFM(st.FLNO))));
    if (!is_updated(m, st.FLNO)) {
      const std::string_view typ = trim_right(m.FLTYP(st.FLNO));
      const std::string table = m.FLSM(st.FLNO) == 0
                                    ? "entry " + std::to_string(st.FLNO) + " of the Table file's table 'FLSM' is not 'y'"
                                : typ != "old" && typ != "wuv"
                                    ? table_holds("FLTP", st.FLNO, m.FLTYP(st.FLNO))
                                    : table_holds("FLUS", st.FLNO, std::string(1, m.FLUDST(st.FLNO)));
      return disagree(writes + " as a file the run updates", table);
    }
    if (coefficient && !at_header_of_its_reads(T, st.CSNO, st.HEADER))
      return disagree("writes the updated coefficient " + std::to_string(st.CSNO) + " " + name(st.CNAME) +
                          " at the header " + name(st.HEADER),
                      read_headers(T, st.CSNO) + ", the header its READs from Header Array files read it at");
  }
  return true;
}

// The fields of a statement just read, checked against the tables before
// it is carried out.
bool statement_ok(Stmt& x, std::string& ERRMES) {
  RwStep& S = x.S;
  DataStmt& st = x.st;
  const Rxinc5& m = RXINC5;
  if (!in_range("IGNO", st.IGNO, st.IGNO, 1, std::min<int64_t>(m.MMNIG, m.DOIG.extent()), ERRMES)) return false;
  const bool coefficient = st.CSTP == 'r' || st.CSTP == 'i';
  if (coefficient && !in_range("CSNO", st.IGNO, st.CSNO, 1, x.R.T.MMNCS, ERRMES)) return false;
  if (st.CSTP == 's' && !in_range("CSNO", st.IGNO, -st.CSNO, 1, m.NUMST, ERRMES)) return false;
  // A READ is one of the model's READs; a WRITE names the READ of the data
  // it updates, or none.
  if (!in_range("READNO", st.IGNO, st.READNO, x.is_read() ? 1 : 0, x.R.T.MMNRD, ERRMES, "E-READNO out of range"))
    return false;
  // The per-READ tables receive the layout letter or the long name at the
  // end: a caller's table without room for this READ is a fault of the
  // caller, found before anything is read.
  if (x.is_read() && (static_cast<size_t>(st.READNO) > x.R.T.RDTXOR.size() ||
                      static_cast<size_t>(st.READNO) > x.R.RDLNM.size())) {
    internal("E-READ tables shorter than READNO", ERRMES);
    return false;
  }
  if (S.EXTRA == 0 && !fits_model(x, ERRMES)) return false;
  // A READ reads no new file, a WRITE of its own values writes no old one,
  // each of the form the statement gives it. An update's WRITE gives the
  // form of the file its data were read from: the updated values of a
  // Header Array file go to its updated version, those of a text file to
  // the Header Array file after the model's; the form of the one file
  // decides which the update writes.
  if (S.EXTRA == 0 && (x.is_read() || x.is_write()) && st.FLNO > 0 && st.FLNO <= m.FLTYP.extent() &&
      st.FLNO <= m.FLFM.extent()) {
    // The kind and form of a file are the Table file's: either file may be
    // the damaged one.
    const std::string& kind = m.FLTYP(st.FLNO);
    const char form = m.FLFM(st.FLNO);
    const std::string file = " logical file " + std::to_string(st.FLNO);
    std::string statement, table;
    if (x.is_read() && kind == "new") {
      statement = "reads from" + file;
      table = table_holds("FLTP", st.FLNO, kind) + ", a file the run writes";
    } else if (x.is_write() && st.UPDMOD == 0 && kind == "old") {
      statement = "writes to" + file;
      table = table_holds("FLTP", st.FLNO, kind) + ", a file the run reads";
    } else if (form != ' ' && (form == 'h') != (st.FLFORM == 'h')) {
      statement = "gives" + file + " the form '" + shown_text(std::string(1, st.FLFORM)) + "'";
      table = table_holds("FLFM", st.FLNO, std::string(1, form));
    }
    if (!statement.empty()) {
      aux_files_disagree(S.AXSUN, "statement " + std::to_string(st.IGNO) + " of the Statement file " + statement, table);
      raised("E-Statement does not fit its file", ERRMES);
      return false;
    }
  }
  // The updated values of text data go to the file after the model's.
  if (st.UPDMOD != 0 && st.FLFORM != 'h' &&
      !in_range("NWFLNO", st.IGNO, st.NWFLNO, x.R.T.NUMFL + 1, x.R.T.NUMFL + 1, ERRMES, "E-Unexpected NWFLNO"))
    return false;
  return true;
}

// One statement from the records on.
bool one_statement(Stmt& x, std::string& ERRMES) {
  RwStep& S = x.S;
  DataStmt& st = x.st;
  const Rxinc5& m = RXINC5;
  KMSCRR(S.AXSUN, x.R.T.NUMFL, S.EXTRA, st, ERRMES);
  if (is_error(ERRMES)) return false;
  if (!statement_ok(x, ERRMES)) return false;
  const bool coefficient = st.CSTP == 'r' || st.CSTP == 'i';
  S.WASWR = x.is_write() ? 1 : 0;
  if (x.is_write()) S.WRIG = st.IGNO;

  S.DOSTMT = decide(S, st);
  if (S.DOSTMT == 0) return true;

  int64_t nelem = 1;
  for (size_t k = 0; k < static_cast<size_t>(st.NARG); ++k) {
    const int32_t z = m.SSZ(st.ARGSET[k]);
    if (z < 0) {
      internal("E-Unexpected SSZ", ERRMES);
      return false;
    }
    nelem *= z;
  }
  if (nelem > INT32_MAX) {
    internal("E-Unexpected SSZ", ERRMES);
    return false;
  }
  const int32_t n = std::max(static_cast<int32_t>(nelem), 1);
  if (st.CSTP == 'r') {
    WQARW(n, ERRMES);
    if (!is_error(ERRMES)) WQAIW(1, ERRMES);
  } else if (st.CSTP == 'i') {
    WQAIW(n, ERRMES);
    if (!is_error(ERRMES)) WQARW(1, ERRMES);
  }
  if (is_error(ERRMES)) {
    PERET(kEngine);
    return false;
  }
  if (st.CSNO > 0) {
    st.CSWKST = 1;
    st.UCPOS = 1;
  }

  if (x.is_read() && S.FSTSTP == 0 && !KMRUN.PRELIM && S.UPDALT == 0) {
    if (!bounds(x, ERRMES)) return false;
    if (S.ECHO1 != 0) {
      WQTO1("Reading '%t'", st.CNAME, 0, ERRMES);
      if (is_error(ERRMES)) {
        PERET(kEngine);
        return false;
      }
    }
    if (coefficient) {
      read_updated(x, ERRMES);
      if (is_error(ERRMES)) return false;
    }
    return !coefficient || free_work(ERRMES);
  }
  if (st.UPDMOD != 0 && !x.is_write()) {
    internal("E-Expected write in update mode", ERRMES);
    return false;
  }

  const bool file_action = x.is_read() || x.is_write();
  if (file_action && !choose_medium(x, ERRMES)) return false;
  if (x.is_write() && !write_goes_on(x)) return !coefficient || free_work(ERRMES);
  if (!bounds(x, ERRMES)) return false;

  if (x.is_write() && x.medium == 'h') {
    write_long_name(x, ERRMES);
    if (is_error(ERRMES)) return false;
  }
  if (file_action && !open_file(x, ERRMES)) return false;

  // Prompts of a terminal READ appear on the terminal while a LOG file
  // takes the output of a Command-file run.
  char logmode = 'n';
  int32_t logunit = 0;
  bool log_changed = false;
  if (x.is_read() && x.terminal()) {
    int32_t cmf = 0;
    char sti = 'n';
    int32_t stiunit = 0;
    WQLOG(logmode, logunit, ERRMES);
    if (!is_error(ERRMES)) WQCMDF(cmf, ERRMES);
    if (!is_error(ERRMES)) WQSTI(sti, stiunit, ERRMES);
    if (!is_error(ERRMES) && logmode != 'n' && cmf != 0 && sti == 'n') {
      WQSLOG(1, logunit, 'b', ERRMES);
      log_changed = true;
    }
    if (is_error(ERRMES)) {
      PERET(kEngine);
      return false;
    }
  }

  if (S.ECHO1 != 0) {
    const char* echo = nullptr;
    if (x.is_read())
      echo = "Reading '%t'";
    else if (st.IGTYPE == "ds")
      echo = "Displaying '%t'";
    else if (st.UPDMOD == 0 && coefficient)
      echo = "Writing '%t'";
    else if (st.UPDMOD == 0 && st.CSTP == 's')
      echo = "Writing elements of set '%t'";
    if (echo != nullptr) {
      WQTO1(echo, st.CNAME, 0, ERRMES);
      if (is_error(ERRMES)) {
        PERET(kEngine);
        return false;
      }
    }
  }

  if (coefficient || st.CSTP == 's' || st.CSTP == 'S') {
    if (x.is_read() && coefficient)
      read_values(x, ERRMES);
    else if (!x.is_read())
      write_values(x, ERRMES);
    if (is_error(ERRMES)) return false;
  }

  // Finish: the per-READ tables, the LOG mode, the work arrays.
  if (x.is_read()) {
    const bool text = x.medium == 't';
    const size_t r = static_cast<size_t>(st.READNO - 1);
    if (text) {
      if (st.TXOO != "row" && st.TXOO != "col" && st.TXOO != "sso") {
        internal("E-Unexpected TXOO", ERRMES);
        return false;
      }
      x.R.T.RDTXOR[r] = st.TXOO[0];
    } else {
      x.R.RDLNM[r] = x.longname;
    }
  }
  if (log_changed) {
    WQSLOG(1, logunit, logmode, ERRMES);
    if (is_error(ERRMES)) {
      PERET(kEngine);
      return false;
    }
  }
  if (coefficient && !free_work(ERRMES)) return false;
  if (!x.warning.empty()) ERRMES = x.warning;
  return true;
}

}  // namespace

void KMSCRS(RwStep& S, RwTables& R, int32_t NSTMT, std::span<float> RCOW, std::string& ERRMES) {
  StatementsFrom statements(S.AXSUN);
  const std::string code = (S.KSUBIN == 1 && S.FSTSTP != 0) ? S.CRCODE : std::string("nnnn");
  for (int32_t i = 0; i < NSTMT; ++i) {
    Stmt x{S, R, S.STMT, RCOW};
    x.code = code;
    if (!one_statement(x, ERRMES)) return;
  }
}

void walk_statement_records(RwStep& S, RwTables& R, std::string_view END, const StatementWalk& W,
                            std::string& ERRMES) {
  StatementsFrom statements(S.AXSUN);
  ReadingUnit reading(S.AXSUN);
  // The records are those of the Statement file, whatever the step's
  // statements came from last.
  const int32_t extra = S.EXTRA;
  S.EXTRA = 0;
  int32_t tests = 0, sets = 0, subsets = 0;
  while (true) {
    StmtRecord r;
    if (!read_stmt_record(S.AXSUN, r, kEngine, ERRMES)) break;
    if (r.b.size() == END.size() && r.text_at(0, END.size()) == END) break;
    // A marker: four blanks and its kind (a data statement's with its
    // number); the other records between them are passed by.
    if ((r.b.size() != 6 && r.b.size() != 10) || r.text_at(0, 4) != "    ") continue;
    const std::string kind = r.text_at(4, 2);
    const bool data = kind == "wr" || kind == "wm" || kind == "rd" || kind == "ds";
    if (r.b.size() == 10 ? !data : kind != "cv" && kind != "st" && kind != "ss") {
      damaged_unit_file(S.AXSUN, "a record of it is not the one its earlier records announce");
      raised("E-Unexpected statement marker", ERRMES);
      break;
    }
    // A range test: its marker, then its record, both read by RANGE.
    if (W.RANGE && kind == "cv") {
      if (!step_back(S.AXSUN, 1, kEngine, ERRMES)) break;
      W.RANGE(tests++, ERRMES);
      if (is_error(ERRMES)) break;
      continue;
    }
    // A SET or SUBSET statement as a later step reads it: its records
    // checked, nothing carried out.
    if (W.SETS && (kind == "st" || kind == "ss")) {
      if (!step_back(S.AXSUN, 1, kEngine, ERRMES)) break;
      const int32_t prelim = KMRUN.PRELIM;
      KMRUN.PRELIM = 0;
      ReadFile none;
      int32_t setno = ++(kind == "st" ? sets : subsets);
      if (kind == "st")
        SSST("km", S.AXSUN, setno, none, false, false, ERRMES);
      else
        subset_statement(S.AXSUN, setno, none, ERRMES);
      KMRUN.PRELIM = prelim;
      if (is_error(ERRMES)) break;
      continue;
    }
    if (!data) continue;
    if (!step_back(S.AXSUN, 1, kEngine, ERRMES)) break;
    DataStmt st;
    KMSCRR(S.AXSUN, R.T.NUMFL, 0, st, ERRMES);
    if (is_error(ERRMES)) break;
    if (st.UPDMOD != 0 && (st.IGTYPE != "wr" || st.mapping)) {
      damaged_unit_file(S.AXSUN, "a statement record of it updates what it does not write");
      raised("E-Expect wr in UPDMOD", ERRMES);
      break;
    }
    Stmt x{S, R, st, {}};
    if (!statement_ok(x, ERRMES)) break;
    if (st.UPDMOD != 0 && st.CSNO > 0) {
      if (W.WRITTEN) W.WRITTEN->push_back(st.CSNO);
      if (W.FORMULA_INITIAL && st.INITLT == 'n') W.FORMULA_INITIAL->push_back(st.CSNO);
    }
  }
  S.EXTRA = extra;
}

void check_update_statements(RwStep& S, RwTables& R, std::vector<int32_t>* WRITTEN, std::string& ERRMES) {
  StatementsFrom statements(S.AXSUN);
  ReadingUnit reading(S.AXSUN);
  // A file without the update's marker has nothing to check here: the
  // update itself reports it when it looks for its statements.
  int32_t found = 0;
  PSFILS(S.AXSUN, "BUPD", found, ERRMES);
  if (failed_here(ERRMES) || found == 0) return;
  StatementWalk W;
  W.WRITTEN = WRITTEN;
  walk_statement_records(S, R, "BUDX", W, ERRMES);
}

void SSSCRS(RwStep& S, RwTables& R, std::string& ERRMES) {
  static const char* N = "SSSCRS";
  StatementsFrom statements(S.AXSUN);
  auto internal_here = [&](const char* text) {
    ERRMES = text;
    WQPGER(0);
    PERETM(N, ERRMES);
  };
  // What the Statement file holds is not what it can hold.
  auto damaged_here = [&](const char* why, const char* text) {
    damaged_unit_file(S.AXSUN, why);
    ERRMES = text;
    PERETM(N, ERRMES);
  };
  Rxinc5& m = RXINC5;
  Rxinc4& v = RXINC4;
  Rxinc7& u = RXINC7;
  for (int32_t i = 0; i < S.NSTMT; ++i) {
    std::string kind = "  ";
    int32_t csno = 0, updmod = 0;
    char actp = ' ', cstp = ' ', csupd = ' ';
    KMR3TI(S.AXSUN, kind, csno, actp, updmod, cstp, csupd, ERRMES);
    if (is_error(ERRMES)) return PERET(N);
    if (kind != "rd" && kind != "wr" && kind != "ds" && kind != "wm")
      return damaged_here("a statement record of it is of no known kind", "E-Unexpected IGTYPE");
    if (updmod != 0 && kind != "wr")
      return damaged_here("a statement record of it updates what it does not write", "E-Expect wr in UPDMOD");
    if (cstp != 'r' && cstp != 'i' && cstp != 's' && cstp != 'S')
      return damaged_here("a statement record of it is of no known kind of coefficient", "E-Unexpected CSTP");
    // A coefficient statement names a coefficient this program holds, of
    // the statement's kind.
    if (cstp == 'r' || cstp == 'i') {
      const Shape& shape = coefficient_shape(csno);
      if (shape.form == Form::none || (shape.elem == Elem::integer) != (cstp == 'i'))
        return damaged_here("a statement record of it names a coefficient this program does not hold",
                            "E-Coefficient without storage");
    }
    const bool coefficient = (cstp == 'r' || cstp == 'i') && csno > 0;
    int64_t n = 0;
    if (coefficient) {
      n = SSCSZ(csno, ERRMES);
      if (is_error(ERRMES)) return PERET(N);
    }
    const int32_t room = static_cast<int32_t>(std::clamp<int64_t>(n, 1, INT32_MAX));
    auto make_room = [&]() {
      if (cstp == 'r')
        ALLRCM("?", room, ERRMES);
      else if (cstp == 'i')
        ALLICM("?", room, ERRMES);
    };
    auto to_store = [&]() {
      SSCTRI(m.MMNST, m.SSZ.data(), csno, v.DRCMEM, v.RCMEM.data(), v.DICMEM, v.ICMEM.data(), ERRMES);
    };
    auto update_to_store = [&]() {
      ALLUCM("?", room, ERRMES);
      if (!is_error(ERRMES)) SSCTU(m.MMNST, m.SSZ.data(), csno, u.DUCMEM, u.UCMEM.data(), ERRMES);
    };
    if (coefficient) {
      make_room();
      if (!is_error(ERRMES) && updmod == 0 && (kind != "rd" || actp != 's')) to_store();
      if (!is_error(ERRMES) && kind == "rd" && updmod == 0 && csupd == 'y' && !KMRUN.PRELIM && S.FSTSTP == 0)
        update_to_store();
      if (!is_error(ERRMES) && updmod != 0) {
        if (csupd != 'y')
          to_store();
        else
          update_to_store();
      }
      if (is_error(ERRMES)) return PERET(N);
    }
    if (!u.UCMEM.allocated()) {
      ALLUCM("?", 1, ERRMES);
      if (is_error(ERRMES)) return PERET(N);
    }
    float scratch[1] = {0.0f};
    KMSCRS(S, R, 1, std::span<float>(scratch, 1), ERRMES);
    if (is_error(ERRMES)) return PERET(N);
    if (kind == "rd" && S.DOSTMT != 0 && updmod == 0 && coefficient) {
      if (!((cstp == 'r' && n <= v.DRCMEM) || (cstp == 'i' && n <= v.DICMEM)))
        return internal_here("E-DRCMEM/DICMEM problem");
      if (!v.ICMEM.allocated()) ALLICM("?", 1, ERRMES);
      if (!is_error(ERRMES) && !v.RCMEM.allocated()) ALLRCM("?", 1, ERRMES);
      if (!is_error(ERRMES))
        SSRITC(m.MMNST, m.SSZ.data(), csno, v.DRCMEM, v.RCMEM.data(), v.DICMEM, v.ICMEM.data(), ERRMES);
      if (is_error(ERRMES)) return PERET(N);
    }
  }
}

}  // namespace novek
