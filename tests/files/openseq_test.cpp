// Opening, positioning and closing files through the openers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "common/filelimit.h"
#include "files/openseq.h"
#include "files/support.h"
#include "host/hostfile.h"
#include "runctl/errors.h"

namespace novek {
namespace {

using testing::Capture;
using testing::file_bytes;
using testing::FilesTest;
using testing::is_err;
using testing::put_bytes;
using Bytes = std::vector<unsigned char>;

using Opening = FilesTest;

// WQUNIT fills in the unit number through its second argument. The error text stays local, so a
// test notices a failure here only through the opening that follows.
int32_t take_unit() {
  std::string e;
  int32_t u = 0;
  WQUNIT("new", u, e);
  return u;
}

TEST_F(Opening, StatusAndFormWords) {
  const std::string name = dir.file("a.txt");
  put_bytes(name, {'x', '\n'});
  const int32_t u = take_unit();
  const struct {
    // Both words are matched whole but without regard to case: "OLD" and "FORMATTED" pass, while
    // "ol" and a word with one trailing blank, such as "old ", are refused.
    const char* status;
    const char* form;
    bool ok;
  } cases[] = {{"OLD", "formatted", true},   {"old", "FORMATTED", true}, {"old ", "formatted", false},
               {"ol", "formatted", false},   {"old", "formatted ", false}, {"old", "text", false}};
  for (const auto& c : cases) {
    std::string e;
    // Both results start at -1, a value no case expects, so a result that OPSEQ left unset cannot
    // pass for a real one.
    int32_t reclout = -1, opened = -1;
    Capture cap;
    OPSEQ(u, name, c.status, c.form, 0, reclout, opened, e);
    if (c.ok) {
      EXPECT_FALSE(is_err(e)) << c.status << "/" << c.form;
      EXPECT_EQ(opened, 1);
      std::string e2;
      // All cases share one unit, so a file that was opened must be closed before the next case. A
      // refused case has nothing to close.
      CLFILE(u, "keep", e2);
    } else {
      // A backward search that starts at position 0 can match only there, so this tests that the
      // message begins with these words, whatever follows them.
      EXPECT_EQ(e.rfind("E-Unexpected STATUS or FORM", 0), 0u) << c.status << "/" << c.form;
    }
  }
}

TEST_F(Opening, NewReplacesAnExistingFileOnce) {
  const std::string name = dir.file("out.txt");
  put_bytes(name, {'o', 'l', 'd', '\n'});
  const int32_t u = take_unit();
  std::string e;
  int32_t reclout = -1, opened = 0;
  Capture cap;
  OPSEQ(u, name, "new", "formatted", 0, reclout, opened, e);
  const std::string out = cap.text();
  EXPECT_FALSE(is_err(e));
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(open_failure_code(), 0);
  size_t first = out.find("has been deleted");
  ASSERT_NE(first, std::string::npos);
  // Searching again from one character past the first match proves that the deletion is reported
  // exactly once.
  EXPECT_EQ(out.find("has been deleted", first + 1), std::string::npos);
  EXPECT_EQ(reclout, 0);
  CLFILE(u, "keep", e);
  // Nothing was written between the open and the close, so an empty file shows that the four
  // earlier bytes went and that a new text file gets no marker of its own.
  EXPECT_TRUE(file_bytes(name).empty());
}

// A file the run has open for writing (a new file, or one opened in place
// like the LOG file) is never opened again to be read; one open for
// reading may be read on another unit as well.
TEST_F(Opening, AFileOpenForWritingIsNotReadAsAnInput) {
  const struct {
    const char* status;  // of the first open
    bool read_again;
  } cases[] = {{"new", false}, {"nwk", false}, {"old", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    const std::string name = dir.file(std::string("w-") + c.status + ".txt");
    // An empty file suits all three statuses: "old" needs the name to exist, and "nwk" replaces an
    // empty file where it would refuse ordinary text.
    put_bytes(name, {});
    const int32_t writer = take_unit(), reader = take_unit();
    std::string e;
    int32_t reclout = 0, opened = 0;
    OPSEQ(writer, name, c.status, "formatted", 0, reclout, opened, e);
    ASSERT_EQ(opened, 1);
    Capture cap;
    OPSEQ(reader, name, "old", "formatted", 0, reclout, opened, e);
    // The refusal is not an error. The error text stays clear, and the caller learns of it from
    // opened being 0 and from the failure code, which is 5 for this reason.
    EXPECT_FALSE(is_err(e));
    EXPECT_EQ(opened, c.read_again ? 1 : 0);
    EXPECT_EQ(open_failure_code(), c.read_again ? 0 : 5);
    EXPECT_EQ(cap.text().find("is written by this run: it is never read as an input.") != std::string::npos,
              !c.read_again)
        << cap.text();
    CLFILE(reader, "keep", e);
    CLFILE(writer, "keep", e);
  }
}

TEST_F(Opening, NewBinaryFileHoldsOnlyTheMarker) {
  const std::string name = dir.file("n.bin");
  const int32_t u = take_unit();
  std::string e;
  int32_t reclout = 0, opened = 0;
  OPSEQ(u, name, "nwk", "unformatted", 0, reclout, opened, e);
  ASSERT_EQ(opened, 1);
  CLFILE(u, "keep", e);
  // The marker byte is written even when no record follows, so a new unformatted file is never of
  // zero length, unlike a new text file.
  EXPECT_EQ(file_bytes(name), Bytes{0xFD});
}

TEST_F(Opening, TextRecordLengthAndUnitWidth) {
  const struct {
    // The requested length is held between 80 and 32000: 40 becomes 80, 50000 becomes 32000, and
    // 132 passes unchanged. The unit's width follows the result but stops at 999. A request of 0
    // sets no length, and the width reads 999.
    int32_t reclin, reclout, width;
  } cases[] = {{40, 80, 80}, {50000, 32000, 999}, {0, 0, 999} /* left alone */, {132, 132, 132}};
  const int32_t u = take_unit();
  for (const auto& c : cases) {
    std::string e;
    int32_t reclout = -1, opened = 0;
    Capture cap;
    OPSEQ(u, dir.file("w.txt"), "new", "formatted", c.reclin, reclout, opened, e);
    ASSERT_EQ(opened, 1);
    EXPECT_EQ(reclout, c.reclout);
    // The second argument of WQUNIT works both ways here: it carries the unit number in and brings
    // the width back.
    int32_t w = u;
    WQUNIT("width", w, e);
    EXPECT_EQ(w, c.width) << c.reclin;
    // Deleting the file lets the next case's "new" open start with no file under the shared name.
    CLFILE(u, "delete", e);
  }
  // A unit outside the pool cannot carry a width.
  std::string e;
  int32_t reclout = 0, opened = 0;
  Capture cap;
  OPSEQ(95, dir.file("x.txt"), "new", "formatted", 100, reclout, opened, e);
  EXPECT_EQ(e, "E - LUNIT does not exist");
}

TEST_F(Opening, MissingBlankAndForeignFilesAreNotOpened) {
  const int32_t u = take_unit();
  std::string e;
  // Set to 1 before the call, here and before each later open in this test, so that a 0 afterwards
  // must have been written by OPSEQ.
  int32_t reclout = 0, opened = 1;
  {
    Capture cap;
    OPSEQ(u, dir.file("none.bin"), "old", "unformatted", 0, reclout, opened, e);
    // A missing "old" file is a quiet outcome: nothing is printed, the failure code is 0 and no
    // error is set, so opened is the only sign of it.
    EXPECT_TRUE(cap.text().empty());
  }
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(open_failure_code(), 0);
  EXPECT_FALSE(is_err(e));

  opened = 1;
  OPSEQ(u, "     ", "new", "formatted", 0, reclout, opened, e);
  EXPECT_EQ(opened, 0);
  EXPECT_FALSE(is_err(e));

  // A count-framed file: refused with code 21 and no status lines.
  const std::string cf = dir.file("cf.har");
  // Four data bytes stand between two copies of their count, each a four-byte integer with its low
  // byte first, which makes 12 bytes. The size check below shows that the refusal left them in
  // place.
  put_bytes(cf, {4, 0, 0, 0, 'A', 'B', 'C', 'D', 4, 0, 0, 0});
  opened = 1;
  {
    Capture cap;
    OPSEQ(u, cf, "old", "unformatted", 0, reclout, opened, e);
    EXPECT_EQ(cap.text().find("IOSTAT"), std::string::npos);
  }
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(open_failure_code(), 21);
  EXPECT_EQ(file_bytes(cf).size(), 12u);

  // A file whose first byte is no marker: the open fails with a report.
  const std::string bad = dir.file("bad.bin");
  put_bytes(bad, {'h', 'i'});
  opened = 1;
  {
    Capture cap;
    OPSEQ(u, bad, "old", "unformatted", 0, reclout, opened, e);
    EXPECT_NE(cap.text().find("IOSTAT value is"), std::string::npos);
  }
  EXPECT_EQ(opened, 0);
  EXPECT_FALSE(is_err(e));
}

TEST_F(Opening, OldIsReadOnlyAndWroWritesAfterPositioning) {
  const std::string name = dir.file("rw.bin");
  const int32_t u = take_unit();
  std::string e;
  int32_t reclout = 0, opened = 0;
  OPSEQ(u, name, "new", "unformatted", 0, reclout, opened, e);
  ASSERT_EQ(opened, 1);
  for (int32_t v : {1, 2, 3}) ASSERT_EQ(host::write_record(u, {{&v, 4}}), 0);
  CLFILE(u, "keep", e);

  OPSEQ(u, name, "old", "unformatted", 0, reclout, opened, e);
  ASSERT_EQ(opened, 1);
  int32_t v = 9;
  // A unit opened with "old" refuses the write. The bytes compared at the end of the test also
  // show that no 9 reached the file.
  EXPECT_NE(host::write_record(u, {{&v, 4}}), 0);
  CLFILE(u, "keep", e);

  OPSEQ(u, name, "wro", "unformatted", 0, reclout, opened, e);
  ASSERT_EQ(opened, 1);
  ASSERT_EQ(host::read_record(u, {{&v, 4}}), 0);
  ASSERT_EQ(host::read_record(u, {{&v, 4}}), 0);
  // Two reads leave the unit after record 2, and one step back puts it before that record. The
  // write then replaces record 2 and drops everything behind it, so record 3 is gone as well.
  WQBSP(u, 1, e);
  v = 20;
  ASSERT_EQ(host::write_record(u, {{&v, 4}}), 0);
  CLFILE(u, "keep", e);
  EXPECT_FALSE(is_err(e));
  // One marker byte and two records of six bytes each make 13 bytes: every record holds its four
  // data bytes, low byte first, between 0x10 and 0x14.
  EXPECT_EQ(file_bytes(name), (Bytes{0xFD, 0x10, 1, 0, 0, 0, 0x14, 0x10, 20, 0, 0, 0, 0x14}));
}

TEST_F(Opening, DirectAccessRecordLengths) {
  const struct {
    const char* form;
    // For unformatted files the record length is nchar plus four bytes for each word of both
    // counts: 4 + 4 * (1 + 2) = 16. A formatted file ignores the word counts, so 30 stays 30 in
    // spite of the two sevens.
    int32_t nchar, nworda, nwordb, recl;
  } cases[] = {{"unformatted", 12, 0, 0, 12}, {"unformatted", 0, 0, 5, 20}, {"unformatted", 4, 1, 2, 16},
               {"formatted", 30, 7, 7, 30}};
  const int32_t u = take_unit();
  for (const auto& c : cases) {
    std::string e;
    int32_t opened = 0;
    Capture cap;
    OPDIR(u, dir.file("d.dat"), "NEW", c.form, c.nchar, c.nworda, c.nwordb, opened, e);
    ASSERT_EQ(opened, 1);
    EXPECT_EQ(host::unit_record_length(u), c.recl);
    // The file is kept because the "old" open that follows must find it with the same record
    // length.
    CLFILE(u, "keep", e);
    OPDIR(u, dir.file("d.dat"), "old", c.form, c.nchar, c.nworda, c.nwordb, opened, e);
    EXPECT_EQ(opened, 1);
    CLFILE(u, "keep", e);
  }
  // An old file with another record length is refused.
  std::string e;
  int32_t opened = 1;
  Capture cap;
  // The last case left a file with records of 30 bytes, so asking for 31 does not fit it. This is
  // a refusal without an error, whereas the unknown status below does set one.
  OPDIR(u, dir.file("d.dat"), "old", "formatted", 31, 0, 0, opened, e);
  EXPECT_EQ(opened, 0);
  EXPECT_FALSE(is_err(e));
  e.clear();
  OPDIR(u, dir.file("d.dat"), "odd", "formatted", 31, 0, 0, opened, e);
  EXPECT_EQ(e.rfind("E-Unexpected STATUS or FORM", 0), 0u);
}

TEST_F(Opening, CloseStatuses) {
  const int32_t u = take_unit();
  const std::string name = dir.file("c.txt");
  std::string e;
  int32_t reclout = 0, opened = 0;
  OPSEQ(u, name, "new", "formatted", 0, reclout, opened, e);
  ASSERT_EQ(opened, 1);
  {
    Capture cap;
    // The close status is matched with regard to case, unlike the opening words. A wrong one sets
    // the error and leaves the unit open.
    CLFILE(u, "KEEP", e);
  }
  EXPECT_EQ(e, "E-Unexpected status");
  EXPECT_TRUE(host::unit_is_open(u));
  // Already failing: the file is kept.
  {
    Capture cap;
    // The error text from the call above is passed in on purpose. With an error already set, the
    // same wrong status counts as "keep" and the file is closed instead of being left open.
    CLFILE(u, "KEEP", e);
    EXPECT_NE(cap.text().find("status set to 'keep'"), std::string::npos);
  }
  EXPECT_FALSE(host::unit_is_open(u));
  bool exists = false;
  host::file_exists(name, exists);
  EXPECT_TRUE(exists);
  e.clear();
  OPSEQ(u, name, "old", "formatted", 0, reclout, opened, e);
  // A file opened with "old" can still be deleted by its close, although it cannot be written.
  CLFILE(u, "delete", e);
  EXPECT_FALSE(is_err(e));
  host::file_exists(name, exists);
  EXPECT_FALSE(exists);
}

// A close that fails (what was still buffered cannot be written: here the
// file-size limit of a forked child, below what the file holds) is
// reported with the file's full name, as a write that fails is, though
// the unit has no file on it any more. A file closed with delete is not
// written out first: its close does not fail for bytes that go with it.
TEST_F(Opening, ACloseThatFailsNamesTheFile) {
  for (const char* status : {"keep", "delete"}) {
    SCOPED_TRACE(status);
    const bool keep = std::string(status) == "keep";
    const std::string name = dir.file(std::string("big-") + status + ".bin");
    const std::string out = testing::output_under_file_limit(8192, [&] {
      const int32_t u = take_unit();
      std::string e;
      int32_t reclout = 0, opened = 0;
      OPSEQ(u, name, "new", "unformatted", 0, reclout, opened, e);
      // This runs in the forked child, where a failed gtest check would not reach the parent. The
      // child therefore leaves at once, with a different exit code for each step.
      if (opened != 1) ::_exit(4);
      const std::vector<char> data(20000, 'x');
      // The 20000 bytes are more than the limit of 8192, yet the write succeeds because they are
      // only buffered. The limit is first met when the close writes them out.
      if (host::write_record(u, {{data.data(), data.size()}}) != 0) ::_exit(5);  // buffered
      CLFILE(u, status, e);
      // The full stop ends the line even when the error text is empty, so a clean close of unit 12
      // reads "RESULT 12 ." and can be told from one with a message.
      std::printf("\nRESULT %d %s.\n", u, e.c_str());
    });
    ASSERT_EQ(out.find("CHILD FAILED"), std::string::npos) << out;
    const size_t result = out.find("RESULT ");
    ASSERT_NE(result, std::string::npos) << out;
    const std::string unit = out.substr(result + 7, out.find(' ', result + 7) - result - 7);
    std::string text;
    // Blanks and line breaks are dropped because the places where the message wraps depend on the
    // length of the file name. The wanted texts below are written without blanks for the same
    // reason.
    for (const char c : out.substr(0, result))
      if (c != ' ' && c != '\n') text += c;
    bool exists = true;
    host::file_exists(name, exists);
    if (!keep) {
      EXPECT_NE(out.find("RESULT " + unit + " .", result), std::string::npos) << out;
      EXPECT_EQ(text, "") << out;
      EXPECT_FALSE(exists);
      continue;
    }
    EXPECT_NE(out.find("E-Error closing unit", result), std::string::npos) << out;
    size_t at = 0;
    for (const std::string& want : {"**ERRORclosingfileattachedtounitnumber" + unit + ".", std::string("Filetoolarge"),
                                    "(Thefileonunitnumber" + unit + "is'" + name + "'.)"}) {
      // Each search starts where the previous text was found, so the order is checked too: the
      // closing error, the system's reason, then the file name. A text that is not found leaves
      // the start where it was.
      const size_t found = text.find(want, at);
      EXPECT_NE(found, std::string::npos) << want << "\n" << out;
      if (found != std::string::npos) at = found;
    }
  }
}

TEST_F(Opening, EndseqPositionsAfterTheLastRecord) {
  const int32_t u = take_unit();
  const std::string name = dir.file("e.txt");
  put_bytes(name, {});
  std::string e;
  int32_t reclout = 0, opened = 0, positioned = 0;
  OPSEQ(u, name, "wro", "formatted", 0, reclout, opened, e);
  ASSERT_EQ(opened, 1);
  // With no record in the file, the end is also the beginning, and ENDSEQ must still report
  // success.
  ENDSEQ(u, "formatted", positioned, e);
  EXPECT_EQ(positioned, 1);
  ASSERT_EQ(host::write_line(u, "a"), 0);
  ASSERT_EQ(host::write_line(u, "b"), 0);
  ASSERT_EQ(host::write_line(u, "c"), 0);
  positioned = 0;
  // Called straight after a write, ENDSEQ must keep the three lines, so that "d" lands behind "c".
  ENDSEQ(u, "formatted", positioned, e);
  EXPECT_EQ(positioned, 1);
  ASSERT_EQ(host::write_line(u, "d"), 0);
  CLFILE(u, "keep", e);
  EXPECT_FALSE(is_err(e));
  EXPECT_EQ(file_bytes(name), (Bytes{'a', '\n', 'b', '\n', 'c', '\n', 'd', '\n'}));

  const std::string bin = dir.file("e.bin");
  OPSEQ(u, bin, "new", "unformatted", 0, reclout, opened, e);
  for (int32_t v : {1, 2, 3}) ASSERT_EQ(host::write_record(u, {{&v, 4}}), 0);
  ASSERT_EQ(host::write_record(u, {}), 0);  // an empty record counts too
  positioned = 0;
  ENDSEQ(u, "header", positioned, e);
  EXPECT_EQ(positioned, 1);
  int32_t v = 0;
  // Reading at once meets the end of the file. Had the empty record been passed over in the count,
  // the unit would stand before it and this read would find a record.
  EXPECT_EQ(host::read_record(u, {{&v, 4}}), host::kIoEndOfFile);
  Capture cap;
  ENDSEQ(u, "binary", positioned, e);
  EXPECT_EQ(e, "E-UNEXPECTED FILE TYPE");
}

TEST_F(Opening, PositioningRoutines) {
  const int32_t u = take_unit();
  std::string e;
  int32_t reclout = 0, opened = 0;
  OPSEQ(u, dir.file("p.bin"), "new", "unformatted", 0, reclout, opened, e);
  for (int32_t v : {1, 2, 3}) ASSERT_EQ(host::write_record(u, {{&v, 4}}), 0);
  // A count of 0 moves nothing, so the unit still stands after record 3 and the read meets the end
  // of the file.
  WQBSP(u, 0, e);
  int32_t v = 0;
  EXPECT_EQ(host::read_record(u, {{&v, 4}}), host::kIoEndOfFile);
  // The read that met the end does not use up a step: two steps back from behind record 3 lead to
  // the start of record 2.
  WQBSP(u, 2, e);
  ASSERT_EQ(host::read_record(u, {{&v, 4}}), 0);
  EXPECT_EQ(v, 2);
  // The end of the file is put at the current position, just after record 2. Record 3 is cut off,
  // which is why the third read after the rewind finds no more.
  WQWNDF(u, e);
  WQREW(u, e);
  ASSERT_EQ(host::read_record(u, {{&v, 4}}), 0);
  ASSERT_EQ(host::read_record(u, {{&v, 4}}), 0);
  EXPECT_EQ(host::read_record(u, {{&v, 4}}), host::kIoEndOfFile);
  EXPECT_FALSE(is_err(e));
  // Failures of the host are reported.
  Capture cap;
  // No file was opened on unit 77 in this test, so each routine fails with its own text. The error
  // is cleared between the calls so that each comparison sees only the text of its own call.
  WQREW(77, e);
  EXPECT_EQ(e, "E-ERROR REWINDING FILE");
  e.clear();
  WQBSP(77, 1, e);
  EXPECT_EQ(e, "E-ERROR backspacing file");
  e.clear();
  WQWNDF(77, e);
  EXPECT_EQ(e, "E-ENDFILE error");
}

TEST_F(Opening, NoFreeHandleAdvice) {
  std::string e;
  {
    Capture cap;
    // For a code other than the one for exhausted handles, OPNOFH prints nothing and leaves the
    // error text alone, so it can be called after other failures too.
    OPNOFH("x.har", 5, 2, e);
    EXPECT_TRUE(cap.text().empty());
  }
  EXPECT_FALSE(is_err(e));
  Capture cap;
  OPNOFH("x.har", 5, host::kIoNoFileHandles, e);
  const std::string out = cap.text();
  EXPECT_EQ(e, "E - Not enough file handles");
  EXPECT_NE(out.find("Unable to open file x.har"), std::string::npos);
  EXPECT_NE(out.find("Not enough file handles (IOSTAT = 141, KAVI)"), std::string::npos);
}

}  // namespace
}  // namespace novek
