// Messages and listings of the default sparse solver on a listing unit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "host/hostfile.h"
#include "sparselu/ma48.h"
#include "sparselu/ma48run.h"
#include "sparselu/matgen.h"

namespace novek {
namespace {

class ListingUnit : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/novek-sparselu-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    path_ = dir_ + "/listing.txt";
    host::OpenOptions o;
    o.status = host::OpenStatus::new_file;
    ASSERT_EQ(host::open_unit(kUnit, path_, o), 0);
  }
  void TearDown() override {
    host::close_unit(kUnit, true);
    std::filesystem::remove_all(dir_);
  }
  std::string text() {
    host::close_unit(kUnit, true);
    std::ifstream in(path_);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  static constexpr int kUnit = 41;
  std::string dir_, path_;
};

TEST_F(ListingUnit, ErrorsWarningsAndListings) {
  sparsetest::Triplets t = sparsetest::diagDominant(30, 4, 8);
  t.add(1, 1, 1.0f);   // a duplicate
  t.add(31, 2, 1.0f);  // out of range
  sparsetest::Ma48Run r(t, 40 * t.ne());
  r.icntl[0] = r.icntl[1] = kUnit;
  r.icntl[2] = 3;
  ASSERT_EQ(r.analyse(), 1);
  ASSERT_EQ(r.factorise(1, t.a), 0);
  r.solve(std::vector<float>(30, 1.0f), 2);
  // An argument error.
  MA48A(30, 30, 0, 1, r.la, r.a.data(), r.irn.data(), r.jcn.data(), r.keep.data(), r.cntl,
        r.icntl, r.iw.data(), r.info, &r.rinfo);
  EXPECT_EQ(r.info[0], -2);
  const std::string s = text();
  for (const char* want :
       {" Entering MA48A with", " Message from MA48A/AD .. duplicate in position ",
        " Message from MA48A/AD .. indices for entry ", "       1 duplicates found",
        "       1 out-of-range indices found", " Leaving MA48A with", " Entering MA48B with",
        " Leaving MA48B with", " Entering MA48C with", " Leaving MA48C with INFO(1) =",
        " Error return from MA48A/AD because NE =         0"})
    EXPECT_NE(s.find(want), std::string::npos) << want << "\n" << s;
}

// The lines of `s` from the first line starting with `from` (after `after`)
// up to, not including, the next line starting with `to`.
std::vector<std::string> section(const std::string& s, const std::string& from,
                                 const std::string& to, size_t after = 0) {
  std::vector<std::string> out;
  std::istringstream in(s.substr(after));
  std::string line;
  bool on = false;
  while (std::getline(in, line)) {
    if (!on && line.rfind(from, 0) == 0) on = true;
    else if (on && line.rfind(to, 0) == 0) break;
    if (on) out.push_back(line);
  }
  return out;
}

int countStarting(const std::vector<std::string>& lines, const std::string& head) {
  int n = 0;
  for (const auto& l : lines) n += l.rfind(head, 0) == 0;
  return n;
}

// Numbers on a listing line after its label (a continuation line has none).
int countNumbers(const std::string& line, const std::string& label) {
  std::istringstream in(line.rfind(label, 0) == 0 ? line.substr(label.size()) : line);
  std::string w;
  int n = 0;
  while (in >> w) ++n;
  return n;
}

// A sparse 30x30 block that keeps some sparse pivots before its full part,
// and two 1x1 blocks coupled to it by entries outside the diagonal blocks.
sparsetest::Triplets coupledBlocks() {
  sparsetest::Triplets t = sparsetest::diagDominant(30, 3, 11);
  t.n = 32;
  t.add(31, 31, 2.0f);
  t.add(5, 31, 1.0f);
  t.add(32, 32, 3.0f);
  t.add(31, 32, 1.0f);
  return t;
}

TEST_F(ListingUnit, FullListingsOfTheStoredArraysAndFactors) {
  const sparsetest::Triplets t = coupledBlocks();
  sparsetest::Ma48Run r(t, 60 * t.ne());
  r.icntl[1] = kUnit;
  r.icntl[2] = 4;
  ASSERT_EQ(r.analyse(), 0);
  ASSERT_EQ(r.factorise(1, t.a), 0);
  ASSERT_EQ(r.factorise(2, t.a), 0);
  r.solve(std::vector<float>(32, 1.0f), 1);
  const int32_t nb = r.keep[MA48Keep(32, 32).KBLOCK + 2];
  ASSERT_GE(nb, 2);
  const std::string s = text();
  // Every section, in order, in each routine's listings.
  size_t at = 0;
  for (const char* want :
       {" Leaving MA48A with", " Permuted matrix by blocks (IRN)", " Diagonal blocks", " Block",
        " Column", " Off-diagonal entries", " JCN (MAP) =", " Contents of KEEP array",
        " Positions of original rows in the permuted matrix",
        " Positions of columns of permuted matrix in original matrix",
        " Pointer information from KEEP", " IPTRD =", " IPTRO =",
        " Block structure information from KEEP", " NBLOCK (order blocks) =",
        " MBLOCK (triangular flag and number packed rows) =",
        // first factorisation: entry, then exit
        " Entering MA48B with", " Indices for permuted matrix by blocks", " Diagonal blocks",
        " Off-diagonal entries", " JCN (MAP) =", " Contents of KEEP array", " IPTRD =", " IPTRO =",
        " NBLOCK (order blocks) =", " MBLOCK (triangular flag and number packed rows) =",
        " Leaving MA48B with", " Permuted matrix by blocks", " Diagonal blocks",
        " Factorized matrix by blocks", " Block", " of L", " of U", " Full block", " Row indices",
        " Column pivoting information", " Reals by columns", " Contents of KEEP array",
        " IPTRL =", " IPTRU =", " KBLOCK (position of beginning of block) =",
        // refactorisation: the stored factors are listed on entry
        " Entering MA48B with", " IPTRD =", " IPTRO =", " IPTRL =", " IPTRU =",
        " KBLOCK (position of beginning of block) =", " Leaving MA48B with",
        " Factorized matrix by blocks",
        // solve
        " Entering MA48C with", " Permuted matrix by blocks", " Factorized matrix by blocks",
        " Full block", " Contents of KEEP array", " IPTRD =", " IPTRO =", " IPTRL =", " IPTRU =",
        " NBLOCK (order blocks) =", " KBLOCK (position of beginning of block) =", " RHS =  "}) {
    // " of L" and " of U" follow a column number on their line.
    const std::string w(want);
    const size_t f = s.find(w.rfind(" of ", 0) == 0 ? w : "\n" + w, at);
    ASSERT_NE(f, std::string::npos) << want << " after " << at << "\n" << s;
    at = f + 1;
  }
  // Level 4 lists everything: every column of the diagonal blocks, the
  // whole entry map and both pointer sections in full.
  const auto diag = section(s, " Diagonal blocks", " Off-diagonal entries");
  EXPECT_EQ(countStarting(diag, " Block"), nb);
  EXPECT_EQ(countStarting(diag, " Column"), 32);
  const auto jcn = section(s, " JCN (MAP) =", " Contents of KEEP array");
  int mapped = 0;
  for (size_t k = 0; k < jcn.size(); ++k) mapped += countNumbers(jcn[k], " JCN (MAP) =");
  EXPECT_EQ(mapped, t.ne());
  const auto ptr = section(s, " IPTRD =", " IPTRO =");
  int pointers = 0;
  for (const auto& l : ptr) pointers += countNumbers(l, " IPTRD =");
  EXPECT_EQ(pointers, 33);
  // The full block line gives its rows and columns; its reals are all listed.
  const size_t fb = s.find("\n Full block");
  std::istringstream fl(s.substr(fb + 12, s.find('\n', fb + 1) - fb - 12));
  int mfull = 0, nfull = 0;
  fl >> mfull >> nfull;
  EXPECT_GT(mfull, 0);
  EXPECT_GT(nfull, 0);
  const auto reals = section(s, " Reals by columns", " Block", fb);
  int nreal = 0;
  for (const auto& l : reals) nreal += countNumbers(l, " Reals by columns");
  EXPECT_EQ(nreal, mfull * nfull);
}

TEST_F(ListingUnit, LevelThreeListsTheFirstColumnOfUpToTenBlocks) {
  sparsetest::Triplets t = sparsetest::plantedBlocks(200, 3, 3, 5);
  sparsetest::Ma48Run r(t, 60 * t.ne());
  r.icntl[1] = kUnit;
  r.icntl[2] = 3;
  ASSERT_GE(r.analyse(), 0);
  ASSERT_GE(r.factorise(1, t.a), 0);
  const int32_t nb = r.keep[MA48Keep(200, 200).KBLOCK + 2];
  ASSERT_GT(nb, 10);
  const std::string s = text();
  const size_t leave = s.find(" Leaving MA48A with");
  ASSERT_NE(leave, std::string::npos);
  EXPECT_NE(s.find(" Only first column of up to 10 blocks printed", leave), std::string::npos);
  const auto diag = section(s, " Diagonal blocks", " Off-diagonal entries", leave);
  EXPECT_EQ(countStarting(diag, " Block"), 10);
  EXPECT_EQ(countStarting(diag, " Column"), 10);
  // Lines longer than the output width wrap: count the items up to the next label.
  const std::pair<const char*, const char*> lists[] = {
      {" JCN (MAP) =", " Contents of KEEP array"},
      {" IPTRD =", " IPTRO ="},
      {" IPTRO =", " Block structure information from KEEP"},
      {" NBLOCK (order blocks) =", " MBLOCK"}};
  for (const auto& [label, next] : lists) {
    int n = 0;
    for (const auto& l : section(s, label, next, leave)) n += countNumbers(l, label);
    EXPECT_EQ(n, 10) << label;
  }
  const size_t fact = s.find(" Factorized matrix by blocks");
  ASSERT_NE(fact, std::string::npos);
  const auto blocks = section(s, " Factorized matrix by blocks", " Contents of KEEP array", fact);
  EXPECT_EQ(countStarting(blocks, " Block"), 10);
  // The entries given: nine at level 3.
  const auto entries = section(s, " Entries:", " Leaving MA48A with");
  int triples = 0;
  for (const auto& l : entries) triples += countNumbers(l, " Entries:");
  EXPECT_EQ(triples, 27);
}

TEST_F(ListingUnit, UnitsAreWrittenOnlyWhenPositive) {
  sparsetest::Triplets t = sparsetest::diagDominant(20, 4, 8);
  t.add(1, 1, 1.0f);
  sparsetest::Ma48Run r(t, 40 * t.ne());
  r.icntl[0] = r.icntl[1] = -kUnit;
  r.icntl[2] = 4;
  testing::internal::CaptureStdout();
  ASSERT_EQ(r.analyse(), 1);
  ASSERT_EQ(r.factorise(1, t.a), 0);
  r.solve(std::vector<float>(20, 1.0f), 2);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(text(), "");
}

}  // namespace
}  // namespace novek
