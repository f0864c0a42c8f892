/*
 * Runs the tables of statement blocks behind the drivers M00001 to M00011 and supplies the default
 * executors those blocks call. run_group walks a table in order, sends a block through the g_exec
 * function table or to the formula routine it names, and leaves at the first error found in
 * ERRMES. Results pass from block to block through the shared stores RXINC5, RXINC6, KMRUN and
 * NOVEK and through DataPhaseArgs, so the order of the blocks matters. The preliminary step also
 * reserves subset places and allocates coefficient arrays.
 */
#include "generated/formulas/group.h"

#include <algorithm>
#include <charconv>

#include "generated/formulas/arguments.h"
#include "generated/formulas/layout.h"
#include "modeltables/sets.h"
#include "modules/stores.h"
#include "multistep/rangetest.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/text.h"
#include "storage/model.h"

namespace novek::fm {

namespace {

// The SET and SUBSET executors read from the logical file open on the read
// unit; what they open there stays open for the next statement.
template <class Call>
void with_read_file(DataPhaseArgs& A, Call&& call) {
  reading_through(A.RT.U.LFNORD, A.RW.RDFSNO, A.RT.U.RDUN, call);
}

void do_action(DataPhaseArgs& A, std::string& ERRMES) {
  A.RW.CALLER = "km";
  A.RW.NSTMT = 1;
  SSSCRS(A.RW, A.RT, ERRMES);
}

void do_set(int32_t s, DataPhaseArgs& A, std::string& ERRMES) {
  int32_t SETNO = s;
  with_read_file(A, [&](ReadFile& RF) {
    SSST("km", A.RW.AXSUN, SETNO, RF, A.RUN.FSTPAS, A.SERTAB != 0, ERRMES);
  });
}

void do_subset(int32_t q, DataPhaseArgs& A, std::string& ERRMES) {
  with_read_file(A, [&](ReadFile& RF) { KMNISS("km", A.RW.AXSUN, q, RF, ERRMES); });
}

// A place in the subset-map store for subset q (own set t) when it has none
// yet in this preliminary step: from NSSMP + 1, as long as set t, with room
// for at least one entry.
void do_reserve(int32_t q, int32_t t, std::string& ERRMES) {
  Rxinc5& m = RXINC5;
  // A place set earlier is kept, as for subset 10, whose place S00001 sets before the SUBSET block
  // runs.
  if (m.SSMPST(q) > 0) return;
  const int32_t n = m.SSZ(t);
  m.SSMPST(q) = KMRUN.NSSMP + 1;
  KMRUN.NSSMP += n;
  // NSSMP already includes n here, so the size asked for is the old NSSMP + max(1, n). From NSSMP
  // 40, n = 5 gives place 41 and asks for 45; n = 0 also gives place 41, asks for 41 and leaves
  // NSSMP at 40.
  KMINCP(KMRUN.NSSMP + std::max(1, n) - n, RXINC6.DSSMP, "DSSMP", ERRMES);
}

void do_allocate(int32_t c, std::string& ERRMES) {
  SSAL1C(c, RXINC5.MMNST, RXINC5.SSZ.data(), ERRMES);
}

// The range check of coefficient c: the whole array to KMPCUV, which
// takes the check's description from the next records of the statement
// file; an array not allocated when the check applies is its " %% " error.
void do_range(int32_t c, DataPhaseArgs& A, std::string& ERRMES) {
  const Rxinc5& m = RXINC5;
  // Not passed on by name: it is built before KMPCUV is called and lives until that call has
  // returned.
  const RangeTestOf of(A.RT.T, c);
  KMPCUV("km", A.RW.KSTEPA, A.KMSTSL, A.RW.KATTMP, A.RW.AXSUN, NOVEK.C[static_cast<size_t>(c)], 1, A.RT.T.CSPOS,
         m.MMNST, m.SSZ, m.SZUB, m.ELAD, m.STELST, m.STNM, RXINC3.MMEL, RXINC3.STEL, A.AUTACC, A.SBLEN, A.MINSBL,
         A.MINSBF, A.RTUPD, A.RTINI, static_cast<int32_t>(A.DBGOPT.size()), A.DBGOPT, A.RNGOK, A.UPDOK, ERRMES);
}

}  // namespace

std::vector<int32_t> range_tested() {
  std::vector<int32_t> out;
  // The bound is the number of drivers; a twelfth group would be left out of the list until it is
  // raised.
  for (int32_t g = 1; g <= 11; ++g)
    for (const Block& b : group_blocks(g))
      if (b.kind == Kind::range_check) out.push_back(b.n);
  return out;
}

void check_range(int32_t c, int32_t AXSUN, const ModelTables& T, char RTUPD, char RTINI, std::string& ERRMES) {
  const Rxinc5& m = RXINC5;
  const RangeTestOf of(T, c);
  const RealArray& a = NOVEK.C[static_cast<size_t>(c)];
  check_range_test("km", 1, 1, 1, AXSUN, a.allocated(), a.count(), a.data(), T.CSPOS, m.MMNST, m.SSZ, m.SZUB,
                   m.ELAD, m.STELST, m.STNM, RTUPD, RTINI, ERRMES);
}

namespace {

constexpr Executors kDefault{do_action, do_set, do_subset, do_reserve, do_allocate, do_range, check_layout};

// The statement flag of statement n; a statement table shorter than the
// generated code's numbers is refused before anything is read beyond it.
bool flag_of(int32_t n, char& flag, std::string& ERRMES) {
  const Rxinc5& m = RXINC5;
  // Both limits count: NUMIG is the number of statements, the extent is what DOIG can hold. With
  // NUMIG 1400, statement 1424 is refused and flag keeps the caller's value.
  if (n < 1 || n > m.NUMIG || n > m.DOIG.extent()) {
    WQTO1("\\n \\%\\% %t", "The statement table has " + std::to_string(m.NUMIG) +
              " statements; this program needs statement " + std::to_string(n) + ".", 0, ERRMES);
    // Set after the message is written, so that this text replaces whatever WQTO1 left in ERRMES.
    ERRMES = "E-Statement table too short";
    PERETM("KMDPGR", ERRMES);
    return false;
  }
  flag = m.DOIG(n);
  return true;
}

void echo(const char* piece, const char* text, std::string& ERRMES) { WQTO1(piece, text, 0, ERRMES); }

}  // namespace

// The table the drivers really use. set_executors overwrites this copy, while kDefault stays
// constant and can be installed again.
Executors g_exec = kDefault;

const Executors& default_executors() { return kDefault; }
void set_executors(const Executors& e) { g_exec = e; }

std::vector<int32_t> number_list(std::string_view list) {
  std::vector<int32_t> out;
  size_t i = 0;
  auto number = [&]() {
    while (i < list.size() && (list[i] == ' ' || list[i] == ',')) ++i;
    int32_t v = 0;
    auto r = std::from_chars(list.data() + i, list.data() + list.size(), v);
    // Reading resumes at the first character that is not part of the number, which is where a
    // range's hyphen is looked for.
    i = static_cast<size_t>(r.ptr - list.data());
    return v;
  };
  while (true) {
    while (i < list.size() && (list[i] == ' ' || list[i] == ',')) ++i;
    if (i >= list.size()) break;
    const int32_t a = number();
    int32_t b = a;
    if (i < list.size() && list[i] == '-') {
      ++i;
      b = number();
    }
    // Both ends belong to the range: "35-37" gives 35, 36, 37, a single number gives itself, and a
    // range whose end is below its start gives nothing.
    for (int32_t v = a; v <= b; ++v) out.push_back(v);
  }
  return out;
}

void run_group(const char* NAME, std::span<const Block> blocks, DataPhaseArgs& A, std::string& ERRMES) {
  const bool prelim = A.RUN.PRELIM;
  const bool first = A.RUN.FSTPAS || prelim;
  const FormulaArgs F{A.RW.ECHO1, A.ZDDEF, A.NZDDEF};
  for (const Block& b : blocks) {
    switch (b.kind) {
      case Kind::action:
        g_exec.action(A, ERRMES);
        break;
      case Kind::set:
        g_exec.set(b.n, A, ERRMES);
        // Arrays are allocated only once the SET statement has succeeded. The inner break ends
        // just this loop; the test after the switch then leaves the driver.
        if (prelim && !is_error(ERRMES))
          for (int32_t c : number_list(b.text)) {
            g_exec.allocate(c, ERRMES);
            if (is_error(ERRMES)) break;
          }
        break;
      case Kind::subset:
        // The place must exist before the SUBSET statement runs, and a failed reservation skips
        // that statement.
        if (prelim) g_exec.reserve(b.n, b.t, ERRMES);
        if (!is_error(ERRMES)) g_exec.subset(b.n, A, ERRMES);
        break;
      case Kind::formula:
      case Kind::initial:
      case Kind::set_formula:
      case Kind::assertion: {
        // Tested before the flag is looked up, so a skipped initial formula does not touch the
        // statement table.
        if (b.kind == Kind::initial && !first) break;
        char flag = 'n';
        if (!flag_of(b.n, flag, ERRMES)) break;
        if (flag == 'y' && A.RW.ECHO1 != 0) {
          echo(b.kind == Kind::set_formula ? " Formula for set '%t'"
               : b.kind == Kind::assertion ? " Assertion '%t'"
                                           : " Formula for '%t'",
               b.text, ERRMES);
          if (is_error(ERRMES)) break;
        }
        // Called for flag 'n' too; the routine itself decides what to leave out, as S00001 does
        // when it returns early.
        b.routine(F, flag, ERRMES);
        break;
      }
      case Kind::zero_divide:
        A.ZDDEF = b.value;
        break;
      case Kind::range_check:
        g_exec.range(b.n, A, ERRMES);
        break;
    }
    if (is_error(ERRMES)) return PERET(NAME);
  }
}

}  // namespace novek::fm

namespace novek {

using fm::g_exec;

void M00001(DataPhaseArgs& A, std::string& ERRMES) { fm::run_group("M00001", fm::group_blocks(1), A, ERRMES); }

void M00002(DataPhaseArgs& A, std::string& ERRMES) {
  // On real steps the layout is checked before the first block of group 2. The preliminary step
  // leaves this to M00003, which checks after its own blocks have run.
  if (!A.RUN.PRELIM) {
    g_exec.check_layout(ERRMES);
    if (is_error(ERRMES)) return PERET("M00002");
  }
  fm::run_group("M00002", fm::group_blocks(2), A, ERRMES);
}

void M00003(DataPhaseArgs& A, std::string& ERRMES) {
  fm::run_group("M00003", fm::group_blocks(3), A, ERRMES);
  // On an error run_group has already gone through PERET with this driver's name, so it is not
  // called a second time.
  if (is_error(ERRMES) || !A.RUN.PRELIM) return;
  g_exec.check_layout(ERRMES);
  if (is_error(ERRMES)) PERET("M00003");
}

void M00004(DataPhaseArgs& A, std::string& ERRMES) { fm::run_group("M00004", fm::group_blocks(4), A, ERRMES); }
void M00005(DataPhaseArgs& A, std::string& ERRMES) { fm::run_group("M00005", fm::group_blocks(5), A, ERRMES); }
void M00006(DataPhaseArgs& A, std::string& ERRMES) { fm::run_group("M00006", fm::group_blocks(6), A, ERRMES); }
void M00007(DataPhaseArgs& A, std::string& ERRMES) { fm::run_group("M00007", fm::group_blocks(7), A, ERRMES); }
void M00008(DataPhaseArgs& A, std::string& ERRMES) { fm::run_group("M00008", fm::group_blocks(8), A, ERRMES); }
void M00009(DataPhaseArgs& A, std::string& ERRMES) { fm::run_group("M00009", fm::group_blocks(9), A, ERRMES); }
void M00010(DataPhaseArgs& A, std::string& ERRMES) { fm::run_group("M00010", fm::group_blocks(10), A, ERRMES); }
void M00011(DataPhaseArgs& A, std::string& ERRMES) { fm::run_group("M00011", fm::group_blocks(11), A, ERRMES); }

}  // namespace novek
