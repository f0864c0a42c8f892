// The equation group drivers: their call sequences against the groups'
// listings (counts, equations, interpreted calls with their coefficients),
// the echo, DOEQ off, a variable not needed, errors and warnings after a
// call, and the rows reaching the linear system's store.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "common/capture.h"
#include "fixture.h"
#include "generated/equations/drivers.h"
#include "generated/equations/routines.h"
#include "linsys/assembly.h"
#include "storage/model.h"
#include "storage/shapes.h"

namespace novek::eqtest {
namespace {

struct Listing {
  const char* name;
  std::span<const eq::Equation> (*table)();
  int calls, generated, equations;
};

// Submatrices, generated routines and equations of each group; with the
// calls that carry the technologies inside the firms' nests into the nests'
// prices (M00013 15 routines more, M00014 3) and into the decomposition of
// the equivalent variation (M00026 5 routines), none of them interpreted.
const Listing kListings[] = {
    {"M00012", eq::group_M00012, 50, 16, 10},
    {"M00013", eq::group_M00013, 53 + 15, 36 + 15, 12},
    {"M00014", eq::group_M00014, 65 + 3, 60 + 3, 5},
    {"M00015", eq::group_M00015, 59, 47, 6},
    {"M00016", eq::group_M00016, 51, 43, 5},
    {"M00017", eq::group_M00017, 52, 32, 15},
    {"M00018", eq::group_M00018, 55, 24, 10},
    {"M00019", eq::group_M00019, 51, 26, 10},
    {"M00020", eq::group_M00020, 55, 10, 10},
    {"M00021", eq::group_M00021, 50, 22, 13},
    {"M00022", eq::group_M00022, 50, 7, 13},
    {"M00023", eq::group_M00023, 54, 25, 8},
    {"M00024", eq::group_M00024, 50, 21, 11},
    {"M00025", eq::group_M00025, 52, 7, 18},
    {"M00026", eq::group_M00026, 52 + 5, 34 + 5, 4},
    {"M00027", eq::group_M00027, 52, 31, 6},
    {"M00028", eq::group_M00028, 50, 26, 14},
    {"M00029", eq::group_M00029, 50, 18, 14},
    {"M00030", eq::group_M00030, 50, 17, 15},
    {"M00031", eq::group_M00031, 53, 28, 17},
    {"M00032", eq::group_M00032, 50, 18, 16},
    {"M00033", eq::group_M00033, 50, 26, 18},
    {"M00034", eq::group_M00034, 66, 51, 15},
    {"M00035", eq::group_M00035, 46, 38, 3},
};

TEST(Drivers, TablesFollowTheGroupListings) {
  std::set<eq::Routine> seen;
  int last_e = 0;
  for (const Listing& l : kListings) {
    int calls = 0, generated = 0;
    for (const eq::Equation& q : l.table()) {
      EXPECT_GT(q.e, last_e) << l.name << " " << q.name;
      last_e = q.e;
      int last_v = 0;
      for (const eq::Call& c : q.calls) {
        EXPECT_GT(c.v, last_v) << l.name << " " << q.name;
        last_v = c.v;
        ++calls;
        if (c.routine != nullptr) {
          ++generated;
          EXPECT_TRUE(seen.insert(c.routine).second) << l.name << " calls a routine twice";
        }
      }
    }
    EXPECT_EQ(calls, l.calls) << l.name;
    EXPECT_EQ(generated, l.generated) << l.name;
    EXPECT_EQ(static_cast<int>(l.table().size()), l.equations) << l.name;
  }
}

// The interpreted calls of M00012, as the driver hands them over: equation
// and variable (from the offsets) and the coefficient's extents.
std::string interpreted_text(const Model& m) {
  std::string t;
  for (const InterpretedCall& k : m.interpreted) {
    t += std::to_string(k.ROWOFS / 1000) + "/" + std::to_string(k.COLOFS / 1000);
    if (k.COEF != &m.PHARR1) {
      t += "[";
      for (int32_t x : k.CFEXT) t += std::to_string(x);
      t += "]";
    }
    t += " ";
  }
  return t;
}

const char* const kM00012Interpreted =
    "1/30 1/34 1/63[2111111] 1/64[2111111] 1/73 4/8[3211111] 4/71 4/75[3211111] 6/4 "
    "6/71[3111111] 6/72 6/74[3111111] 7/4[3211111] 7/29[2111111] 7/72[3211111] 7/74[3211111] "
    "8/35 8/76[3211111] 9/36 9/76[3211111] 9/77[3211111] 11/79 11/80 11/81 13/81 13/82 13/83 "
    "14/10[3211111] 14/29[2111111] 14/77[3211111] 14/79[3211111] 15/8[3211111] 15/76 "
    "15/82[3211111] ";

TEST(Drivers, EchoesEquationsAndHandsOverEveryInterpretedSubmatrix) {
  Model m;
  m.ECHO1 = 1;
  std::string ERRMES;
  testing::Capture out;
  eq::M00012(m.args, ERRMES);
  const std::string text = out.text();
  EXPECT_EQ(ERRMES, "");
  EXPECT_EQ(interpreted_text(m), kM00012Interpreted);
  // The echo of GOVU, whose submatrices are all interpreted, comes first.
  EXPECT_EQ(text.find_first_not_of("\n "), text.find("Equation 'GOVU'")) << text;
  size_t n = 0;
  for (size_t p = text.find(" Equation '"); p != std::string::npos; p = text.find(" Equation '", p + 1)) ++n;
  EXPECT_EQ(n, 10u);
  EXPECT_LT(text.find("Equation 'GCOMPRICE'"), text.find("Submatrix for variable 'pm'"));
  for (const InterpretedCall& k : m.interpreted) {
    EXPECT_EQ(k.VARNAM, "v" + std::to_string(k.COLOFS / 1000));
    EXPECT_EQ(k.VARSTA, 'y');
  }
}

TEST(Drivers, DoeqOffMakesEveryCallWithoutEchoOrRows) {
  Model m;
  m.ECHO1 = 1;
  m.DOEQ = 0;
  std::string ERRMES;
  testing::Capture out;
  eq::M00012(m.args, ERRMES);
  eq::M00013(m.args, ERRMES);
  eq::M00014(m.args, ERRMES);
  eq::M00015(m.args, ERRMES);
  EXPECT_EQ(out.text(), "");
  EXPECT_EQ(ERRMES, "");
  EXPECT_EQ(m.interpreted.size(), 34u + 17u + 5u + 12u);
  EXPECT_TRUE(m.rows.empty());
}

TEST(Drivers, VariableNotNeededStoresNothingButKeepsTheCalls) {
  Model m;
  m.VARSTA[5 - 1] = 'n';   // pm
  m.VARSTA[8 - 1] = 'n';   // pim
  std::string ERRMES;
  eq::M00012(m.args, ERRMES);
  EXPECT_EQ(ERRMES, "");
  EXPECT_EQ(m.interpreted.size(), 34u);
  EXPECT_EQ(m.interpreted[5].VARSTA, 'n');  // GCOMPRICE, pim
  for (const HandedRow& r : m.rows) EXPECT_NE(r.v, 5);
  EXPECT_FALSE(m.rows.empty());
}

int interpreted_calls = 0;
const char* interpreted_status = "";

TEST(Drivers, ErrorStopsTheDriverWarningDoesNot) {
  for (const char* status : {"E-Expected SF", "W-only a warning"}) {
    Model m;
    interpreted_calls = 0;
    interpreted_status = status;
    eq::services().interpreted = [](EquationArgs&, const InterpretedCall&, std::string& ERRMES) {
      if (++interpreted_calls == 3) ERRMES = interpreted_status;
    };
    std::string ERRMES;
    testing::Capture out;
    eq::M00012(m.args, ERRMES);
    const std::string text = out.text();
    const size_t trace = text.find("(ERROR RETURN FROM ROUTINE: M00012)");
    if (status[0] == 'E') {
      EXPECT_EQ(interpreted_calls, 3);
      EXPECT_TRUE(m.rows.empty());  // S00327 comes after the third call
      EXPECT_NE(trace, std::string::npos);
      EXPECT_EQ(text.find("(ERROR RETURN FROM ROUTINE: M00012)", trace + 1), std::string::npos);
      EXPECT_EQ(ERRMES, "E-Expected SF");
    } else {
      EXPECT_EQ(interpreted_calls, 34);
      EXPECT_EQ(trace, std::string::npos);
      EXPECT_FALSE(m.rows.empty());
    }
  }
}

// Through the linear system's own KMANZ2 the rows of a routine become
// triplets at ROWOFS(e) + row and COLOFS(v) + column.
TEST(Drivers, RowsReachTheTripletStore) {
  Model m;
  m.use_linear_system(100);
  std::string ERRMES;
  testing::Capture out;
  eq::S00327(m.args, ERRMES);  // GCOMPRICE (4), pm (5): rows (b, a)
  out.text();
  ASSERT_EQ(ERRMES, "");
  ASSERT_EQ(m.EQNZ, 6);
  // Row (b, a) = b + 3 (a - 1); its pm column map 9 of map 3 of b, plus 5 (a - 1).
  const int32_t map3[] = {2, 4, 1}, map9[] = {3, 1, 5, 2};
  int k = 1;
  for (int32_t a = 1; a <= 2; ++a)
    for (int32_t b = 1; b <= 3; ++b, ++k) {
      EXPECT_EQ(m.EQROW(k), 4000 + b + 3 * (a - 1));
      EXPECT_EQ(m.EQCOL(k), 5000 + map9[map3[b - 1] - 1] + 5 * (a - 1));
      EXPECT_EQ(m.EQCOEF(k), static_cast<float>(static_cast<double>(fixture_value(81, b, a, 0)) - 1.0));
    }
}

// In closure mode the frame drops the "x" components and the linear system
// sends the "s" ones, times their shock, to the right-hand side.
TEST(Drivers, ClosureModeThroughTheLinearSystem) {
  Model m;
  m.use_linear_system(100);
  m.T.CLSMOD = 1;
  // OUTPUTPRICES (32), pm: -1 at (map 9 of b, a); map 9 of 1 is 3, of 2 is 1.
  m.status(5, 3) = 'x';
  m.status(5, 1) = 's';
  m.XSHOCK(5000 + 1) = 0.5f;
  std::string ERRMES;
  testing::Capture out;
  eq::S00400(m.args, ERRMES);
  out.text();
  ASSERT_EQ(ERRMES, "");
  EXPECT_EQ(m.EQNZ, 6);  // 8 rows, one entry each, less the x and the s component
  for (int k = 1; k <= m.EQNZ; ++k) {
    EXPECT_NE(m.EQROW(k), 32000 + 1);
    EXPECT_NE(m.EQROW(k), 32000 + 2);
    EXPECT_EQ(m.EQCOEF(k), -1.0f);
  }
  EXPECT_EQ(m.CUMCOL(32000 + 2), -0.5f);  // row (b = 2, a = 1)
  EXPECT_EQ(m.CUMCOL(32000 + 1), 0.0f);
}

}  // namespace
}  // namespace novek::eqtest

namespace novek::eqtest {
namespace {

// The argument sets the routines assume for their coefficients and
// variables (the fixture's tables) are those of the model's storage.
TEST(Shapes, RoutinesAgreeWithTheModelsArrays) {
  for (const auto& [n, sets] : coefficient_sets()) {
    const Shape& s = coefficient_shape(n);
    ASSERT_EQ(s.form, Form::array) << "C" << n;
    ASSERT_EQ(s.rank, static_cast<int>(sets.size())) << "C" << n;
    for (size_t d = 0; d < sets.size(); ++d) {
      // A dimension of fixed extent stands for a set of that size.
      if (s.dim[d] < 0) {
        EXPECT_EQ(-s.dim[d], fixture_sizes().at(sets[d])) << "C" << n << " dim " << d;
      } else {
        EXPECT_EQ(s.dim[d], sets[d]) << "C" << n << " dim " << d;
      }
    }
  }
  EXPECT_EQ(coefficient_shape(55).form, Form::scalar);
  EXPECT_EQ(coefficient_shape(55).elem, Elem::integer);
  for (const auto& [v, sets] : variable_sets()) {
    const Shape& s = variable_shape(v);
    ASSERT_EQ(s.rank, static_cast<int>(sets.size())) << "V" << v;
    for (size_t d = 0; d < sets.size(); ++d) EXPECT_EQ(s.dim[d], sets[d]) << "V" << v << " dim " << d;
  }
}

}  // namespace
}  // namespace novek::eqtest
