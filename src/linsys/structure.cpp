/*
 * Checks a sparse matrix held as triplets for rows and columns that have no entries or only zero
 * ones, and leaves the triplets ordered by column. EQRCZ2 validates its arguments, sorts by row to
 * look at the rows, rebuilds the row numbers, then sorts by column to look at the columns. Each
 * finding sets a flag in F and writes messages, with Checker turning an index into a label and
 * Lister packing bare numbers into ranges. All indices and pointers are 1-based, hence the many "-
 * 1" subscripts. The helpers return false once ERRMES holds an error, and their callers then
 * simply return.
 */
#include "linsys/structure.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "runctl/arglist.h"
#include "runctl/complist.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/text.h"
#include "sparselu/mc20.h"

namespace novek {

namespace {

constexpr const char* kName = "EQRCZ2";

// Writes the lines given, one message each; false after the trace line.
bool say(std::initializer_list<std::string_view> lines, std::string& ERRMES) {
  for (std::string_view l : lines) {
    WQTO(l, ERRMES);
    if (is_error(ERRMES)) {
      PERET(kName);
      return false;
    }
  }
  return true;
}

// One message of up to three pieces.
bool pieces(std::string_view p1, std::string_view p2, std::string_view p3, std::string& ERRMES) {
  // The pieces go out as one message, where say() sends one per line. Callers with only two pieces
  // pass "\x" as the third.
  WQTOG('t', 0, p1, p2, p3, " ", " ", " ", 0, 0, 0.0f, 0.0f, ERRMES);
  if (is_error(ERRMES)) {
    PERET(kName);
    return false;
  }
  return true;
}

bool say1(std::string_view piece, std::string_view s, std::string& ERRMES) {
  WQTO1(piece, s, 0, ERRMES);
  if (is_error(ERRMES)) {
    PERET(kName);
    return false;
  }
  return true;
}

// A list of rows or columns: one line per name, or the numbers packed into
// ranges.
struct Lister {
  // When set, Checker::row writes a line per name and never calls number(), so the packing state
  // below stays at its start values.
  bool by_name;
  std::string line = blanks(80);
  int32_t active = 0, hi = 0, lo = 0, pos = 0;

  // The range being built lives in active, hi, lo and pos between calls, so one Lister must serve
  // a whole list and must not be shared by two.
  bool number(int32_t n, std::string& ERRMES) {
    WQLSTC(0, 78, line, 1, n, active, hi, lo, pos, ERRMES);
    if (is_error(ERRMES)) {
      PERET(kName);
      return false;
    }
    return true;
  }
  // Ends the list after the last number. It is needed because number() may still hold an
  // unfinished range or line.
  bool close(std::string& ERRMES) {
    WQLSTC(0, 78, line, 0, 0, active, hi, lo, pos, ERRMES);
    if (is_error(ERRMES)) {
      PERET(kName);
      return false;
    }
    return true;
  }
};

// Bundles what the reports of one EQRCZ2 call need. It holds references to the caller's
// description, tables and ERRMES, so it must not outlive that call.
struct Checker {
  int32_t M, N;
  bool lhs;
  const ColumnDescription& cols;
  const LabelTables& L;
  std::string& ERRMES;

  // A name is possible only when every table its label draws on is loaded; otherwise the row is
  // reported by number.
  bool rows_by_name() const { return L.sets && L.elements && L.equations; }
  bool cols_by_name() const { return L.variables && L.sets && L.elements; }

  // Names or lists row i.
  bool row(Lister& list, int32_t i) {
    if (!list.by_name) return list.number(i, ERRMES);
    std::string text = blanks(256);
    int32_t len = 0;
    WQEQN0(i, L, 1, text, len, ERRMES);
    if (is_error(ERRMES)) {
      PERET(kName);
      return false;
    }
    return say1("   %t", text.substr(0, static_cast<size_t>(len)), ERRMES);
  }

  // Names or lists column j.
  bool column(Lister& list, int32_t j) {
    // Columns of an Equations file are listed by number. Those of a left-hand side are always
    // written out one per line, so the list stays empty for them.
    if (!lhs) return list.number(j, ERRMES);
    // before counts the columns of the variables already passed, listpos the entries of LIST they
    // used. With SIZES 3, 4, COUNTS 3, 2 and LIST 2, 4, column 5 passes the first variable (before
    // = 3, listpos = 0), is position 2 of the second, and so is its component LIST[1] = 4.
    int64_t before = 0, listpos = 0;
    for (int32_t v = 0; v < cols.NVAR; ++v) {
      const int32_t size = cols.SIZES[static_cast<size_t>(v)];
      const int32_t count = cols.COUNTS[static_cast<size_t>(v)];
      if (j <= before + count) {
        const int64_t at = j - before;
        int64_t comp = at;
        // Only a variable with some components left out has entries in LIST; for a complete one
        // the position is already the component number. The advance of listpos at the end of the
        // loop follows the same rule and must stay in step with it.
        if (count != size) {
          const int64_t p = listpos + at;
          // A LIST too short for the counts ends the search and is reported as an internal error,
          // like a column beyond the last variable.
          if (p < 1 || static_cast<size_t>(p) > cols.LIST.size()) break;
          comp = cols.LIST[static_cast<size_t>(p - 1)];
        }
        if (cols_by_name()) {
          std::string label = blanks(256);
          int32_t len = 0;
          WQCTA2(v + 1, comp, L.NVAR, L.VCNM, L.VNIN, L.VSTN, L.STELST, L.SSZ, L.STEL, ",", 0,
                 label, len, ERRMES);
          if (is_error(ERRMES)) {
            PERET(kName);
            return false;
          }
          return say1("   %t", label.substr(0, static_cast<size_t>(len)), ERRMES);
        }
        WQTO2("   Variable '%t',", "  component number %i",
              trim_right(cols.NAMES[static_cast<size_t>(v)]), " ", static_cast<int32_t>(comp), 0,
              ERRMES);
        if (is_error(ERRMES)) {
          PERET(kName);
          return false;
        }
        return true;
      }
      before += count;
      if (count != size) listpos += count;
    }
    internal_error(kName, "E-variable number not found", ERRMES);
    return false;
  }

  // After empty rows the advice comes as separate lines, after all-zero
  // rows as the pieces of one message.
  bool map_advice(bool one_message) {
    if (one_message) {
      if (!pieces(R"(\n  Look at a map of the equations (use the program Varlo)",
                  "\\n   to produce such a map) to see which equations in",
                  "\\n   your KELVO Input file these numbers correspond to.", ERRMES)) {
        return false;
      }
      return !lhs || pieces("   (Equation numbers in that map are the same as",
                            "\\n    equation or row numbers in the LHS matrix.)", "\\x", ERRMES);
    }
    if (!say({R"(\n  Look at a map of the equations (use the program Varlo)",
              "   to produce such a map) to see which equations in",
              "   your KELVO Input file these numbers correspond to."},
             ERRMES)) {
      return false;
    }
    return !lhs || say({"   (Equation numbers in that map are the same as",
                        "    equation or row numbers in the LHS matrix.)"},
                       ERRMES);
  }

  bool variable_advice() {
    return pieces("  In a simulation, the corresponding components of the",
                  "\\n   relevant variables must be made EXOGENOUS.", "\\x", ERRMES) &&
           pieces(R"(\n  Look at a map of the variables (use the program Varlo)",
                  "\\n   to produce such a map) to see which components of",
                  "\\n   which variables these numbers correspond to.", ERRMES);
  }
};

// Puts the entries of every column in increasing row order (equal rows by
// value), so that the same matrix always leaves the check in the same
// order whatever order it came in; the Equations file is then the same
// bytes for the same matrix. Only for the Equations file: a left-hand side
// keeps the order of the two sorts.
void canonical_columns(int32_t N, float* A, int32_t* IRN, const int32_t* COLPTR) {
  std::vector<std::pair<int32_t, uint32_t>> buf;
  for (int32_t j = 1; j <= N; ++j) {
    const int32_t a = COLPTR[j - 1], b = COLPTR[j];
    bool sorted = true;
    // The comparison is strict, so a column with a repeated row number also goes through the sort,
    // which fixes the order of the repeats.
    for (int32_t p = a + 1; p < b && sorted; ++p) sorted = IRN[p - 2] < IRN[p - 1];
    if (sorted) continue;
    buf.clear();
    for (int32_t p = a; p < b; ++p) {
      uint32_t bits;
      // Equal rows are ordered by the bits of the value read as an unsigned number, which is a
      // total order for every float. Negative values therefore follow positive ones: 1.0 is
      // 3F800000 and -1.0 is BF800000. Repeated entries are kept, not added up.
      std::memcpy(&bits, &A[p - 1], 4);
      buf.emplace_back(IRN[p - 1], bits);
    }
    std::sort(buf.begin(), buf.end());
    for (int32_t p = a; p < b; ++p) {
      IRN[p - 1] = buf[static_cast<size_t>(p - a)].first;
      std::memcpy(&A[p - 1], &buf[static_cast<size_t>(p - a)].second, 4);
    }
  }
}

}  // namespace

// Empty or all-zero rows and columns are findings, not errors: they show in F while ERRMES stays
// as it was, so the caller must look at both. On normal return A, IRN and JCN are in column order
// and COLPTR describes them, whereas ROWPTR still holds the positions of the earlier row order and
// can no longer index the arrays. An early return can leave the arrays between the two sorts.
void EQRCZ2(int32_t M, int32_t N, std::string_view KIND, int32_t DA, int32_t DJ, int32_t K,
            float* A, int32_t* IRN, int32_t* JCN, const ColumnDescription& COLS,
            const LabelTables& L, int32_t DROW, int32_t* ROWPTR, int32_t DCOL, int32_t* COLPTR,
            StructureFlags& F, std::string& ERRMES) {
  const bool eqs = equal_trimmed(KIND, "eqs");
  const bool lhs = equal_trimmed(KIND, "lhs");
  if (!eqs && !lhs) {
    internal_error(kName, "E-Unexpected type", ERRMES);
    return;
  }
  // Checker::column uses a variable's position in COLS as its number in the label tables, so both
  // must list the same number of variables.
  if (L.variables && L.NVAR != COLS.NVAR) {
    internal_error(kName, "E-MMNVR2 problem", ERRMES);
    return;
  }
  F = StructureFlags{};
  // The extra element is for the end pointers ROWPTR[M] and COLPTR[N] stored after the sorts.
  TSTLEI(M + 1, DROW, "E 1 110", ERRMES);
  if (!is_error(ERRMES)) TSTLEI(N + 1, DCOL, "E 1 120", ERRMES);
  if (is_error(ERRMES)) {
    PERET(kName);
    return;
  }
  if (K < 0 || K > DA || K > DJ || M < 0 || N < 0) {
    internal_error(kName, "E-Entry count out of range", ERRMES);
    return;
  }
  // This must come before the first sort, which uses these numbers to address the pointer arrays.
  // If both numbers of an entry are out of range, the message shows the row.
  for (int32_t p = 0; p < K; ++p) {
    if (IRN[p] < 1 || IRN[p] > M || JCN[p] < 1 || JCN[p] > N) {
      WQTO2(R"(\n \%\% Entry %i of the matrix lies outside it)", " (row or column %i).", " ", " ",
            p + 1, (IRN[p] < 1 || IRN[p] > M) ? IRN[p] : JCN[p], ERRMES);
      internal_error(kName, "E-Entry outside the matrix", ERRMES);
      return;
    }
  }
  Checker ck{M, N, lhs, COLS, L, ERRMES};

  // Rows.
  MC20A(M, K, A, JCN, ROWPTR, IRN, 0);
  // The end pointer lets the last row be treated like the others: row i occupies positions
  // ROWPTR[i - 1] up to, but not including, ROWPTR[i].
  ROWPTR[M] = K + 1;
  {
    Lister list{ck.rows_by_name()};
    for (int32_t i = 1; i <= M; ++i) {
      // Equal neighbouring pointers mean no entries: with pointers 1, 3, 3, 5 row 2 is empty.
      if (ROWPTR[i - 1] != ROWPTR[i]) continue;
      // The flag also marks that the heading is out, so it is written once, before the first row
      // found.
      if (F.EMPROW == 0) {
        F.EMPROW = 1;
        if (!say({R"(\n \%\% SERIOUS PROBLEM.)"}, ERRMES)) return;
        if (eqs && !say({"  Each of the following equations has no coefficients shown:"}, ERRMES)) {
          return;
        }
        if (lhs && !say1("  The LHS part of each of the following equations has \\n%s",
                         "   no coefficients shown:", ERRMES)) {
          return;
        }
      }
      if (!ck.row(list, i)) return;
    }
    if (F.EMPROW != 0) {
      if (!list.close(ERRMES)) return;
      if (!say({"  This makes it IMPOSSIBLE TO CARRY OUT A SIMULATION",
                eqs ? "   using this Equations file since any LHS matrix will be"
                    : "   using this closure since the LHS matrix is",
                "   structurally singular."},
               ERRMES)) {
        return;
      }
      if (!list.by_name && !ck.map_advice(false)) return;
    }
  }
  {
    Lister list{ck.rows_by_name()};
    for (int32_t i = 1; i <= M; ++i) {
      const int32_t a = ROWPTR[i - 1], b = ROWPTR[i];
      // Empty rows were reported above, so a row appears in one of the two lists at most.
      if (a == b) continue;
      bool all_zero = true;
      // Entries are tested one by one, without summing repeats: 2 and -2 at the same place do not
      // make a zero row. A negative zero does count as zero.
      for (int32_t p = a; p < b && all_zero; ++p) all_zero = A[p - 1] == 0.0f;
      if (!all_zero) continue;
      if (F.ZERROW == 0) {
        F.ZERROW = 1;
        if (!say({R"(\n \%\% SERIOUS PROBLEM.)",
                  eqs ? "  In each of the following equations, the"
                      : "  In the LHS part of each of the following equations, the",
                  "   only coefficients shown are zero."},
                 ERRMES)) {
          return;
        }
      }
      if (!ck.row(list, i)) return;
    }
    if (F.ZERROW != 0) {
      if (!list.close(ERRMES)) return;
      if (!say({"  This makes it IMPOSSIBLE TO CARRY OUT A SIMULATION",
                eqs ? "   using this Equations file since any LHS matrix will be"
                    : "   using this closure since the LHS matrix is",
                "   numerically singular and may be structurally singular."},
               ERRMES)) {
        return;
      }
      if (!list.by_name && !ck.map_advice(true)) return;
    }
  }

  // Columns: the row numbers back from the row pointers, then the sort by
  // column.
  for (int32_t i = 1; i <= M; ++i) {
    // The row sort used IRN as its key and carried only A and JCN along, so IRN is refilled before
    // the column sort moves it. Pointers 1, 3, 4 give 1, 1, 2.
    for (int32_t p = ROWPTR[i - 1]; p < ROWPTR[i]; ++p) IRN[p - 1] = i;
  }
  MC20A(N, K, A, IRN, COLPTR, JCN, 0);
  COLPTR[N] = K + 1;
  // A column without coefficients is only information for an Equations file, where the variable
  // can still be made exogenous, but makes a left-hand side singular.
  const char* head = eqs ? R"(\n FOR INFORMATION ONLY)" : R"(\n \%\% SERIOUS PROBLEM.)";
  {
    Lister list{false};
    for (int32_t j = 1; j <= N; ++j) {
      if (COLPTR[j - 1] != COLPTR[j]) continue;
      if (F.EMPCOL == 0) {
        F.EMPCOL = 1;
        if (!say({head}, ERRMES)) return;
        if (eqs && !say({"  Each of the following columns has no coefficients shown."}, ERRMES)) {
          return;
        }
        if (lhs && !say1("  Each of the following columns on LHS has no \\n%s",
                         "   coefficients shown.", ERRMES)) {
          return;
        }
      }
      if (!ck.column(list, j)) return;
    }
    if (F.EMPCOL != 0) {
      if (eqs) {
        // Only this case collected numbers in the list; the left-hand side has already written its
        // columns line by line.
        if (!list.close(ERRMES) || !ck.variable_advice()) return;
      } else if (!say({"  This means the LHS matrix is structurally singular."}, ERRMES)) {
        return;
      }
    }
  }
  {
    Lister list{false};
    for (int32_t j = 1; j <= N; ++j) {
      const int32_t a = COLPTR[j - 1], b = COLPTR[j];
      if (a == b) continue;
      bool all_zero = true;
      for (int32_t p = a; p < b && all_zero; ++p) all_zero = A[p - 1] == 0.0f;
      if (!all_zero) continue;
      if (F.ZERCOL == 0) {
        F.ZERCOL = 1;
        if (!say({head}, ERRMES)) return;
        if (!say1(eqs ? "  In each of the following columns,\\n%s"
                      : "  In each of the following columns on the LHS,\\n%s",
                  "   the only coefficients shown are zero.", ERRMES)) {
          return;
        }
      }
      if (!ck.column(list, j)) return;
    }
    if (F.ZERCOL != 0) {
      if (eqs) {
        if (!list.close(ERRMES) || !ck.variable_advice()) return;
      } else if (!pieces("  This means the LHS matrix is numerically singular,",
                         "\\n   and may be structurally singular.", "\\x", ERRMES)) {
        return;
      }
    }
  }
  // JCN was the key of the second sort and is refilled in the same way, which makes the triplets
  // complete again.
  for (int32_t j = 1; j <= N; ++j) {
    for (int32_t p = COLPTR[j - 1]; p < COLPTR[j]; ++p) JCN[p - 1] = j;
  }
  if (eqs) canonical_columns(N, A, IRN, COLPTR);
}

}  // namespace novek
