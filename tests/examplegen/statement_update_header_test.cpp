// A Johansen run of the example whose Statement file has a damaged header
// in its update stream is refused naming the file: no updated data are
// written under a header no statement gave.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/command.h"
#include "common/runtext.h"
#include "common/tempdir.h"

namespace novek {
namespace {

using testing::TempDir;
using testing::file_bytes;
using testing::put_bytes;
using Bytes = std::vector<unsigned char>;

TEST(StatementFileUpdateHeader, FlippedByteIsRefusedNamingTheFile) {
  TempDir dir;
  ASSERT_EQ(testing::run_in(dir.path(), std::string(NOVEK_EXAMPLE_EXE) + " --regions 3 --commodities 5 --out .").rc, 0);
  Bytes axs = file_bytes(dir.file("novek.axs"));
  const std::string text(axs.begin(), axs.end());
  const size_t stream = text.find("BUDX");
  ASSERT_NE(stream, std::string::npos);
  const size_t at = text.find("C016", stream);
  ASSERT_NE(at, std::string::npos);
  axs[at + 3] ^= 0xFF;  // "C016" becomes "C01\xc9"
  put_bytes(dir.file("novek.axs"), axs);

  const testing::CommandRun run = testing::run_in(dir.path(), std::string(NOVEK_EXE) + " -cmf johansen.cmf");
  EXPECT_EQ(run.rc, 1) << run.out;
  const std::string refusal = testing::refusal(run.out);
  EXPECT_NE(refusal.find("novek.axs'"), std::string::npos) << run.out;
  EXPECT_NE(refusal.find("C01\\xc9"), std::string::npos) << refusal;
  EXPECT_EQ(run.out.find("internal program error"), std::string::npos) << run.out;
  EXPECT_FALSE(std::filesystem::exists(dir.file("johansen-basedata.upd")));
  EXPECT_EQ(file_bytes(dir.file("novek.axs")), axs);
}

}  // namespace
}  // namespace novek
