// The opener of a new Equations file: the announcement, the answers in the
// order name, version, identifier after the file is opened, and a file that
// cannot be opened.

#include "modeltables/eqfileopen.h"

#include <filesystem>
#include <fstream>

#include "bcv_frame.h"
#include "files/units.h"
#include "runctl/answers.h"
#include "runctl/runcontrol.h"

namespace novek {
namespace {

using bcvtest::Capture;
using bcvtest::trim;

class EqOpen : public hatest::HaTest {
 protected:
  // The answers of the terminal come from a Stored-input file.
  void answers(const std::string& text) {
    std::ofstream(file("answers.sti")) << text;
    int32_t u = 0;
    std::string e;
    WQUNIT("new", u, e);
    host::OpenOptions o;
    o.status = host::OpenStatus::old_file;
    o.form = host::Form::text;
    ASSERT_EQ(host::open_unit(u, file("answers.sti"), o), 0);
    WQSSTI('u', u, e);
    ASSERT_EQ(e, "");
  }
  int32_t unit() {
    int32_t u = 0;
    std::string e;
    WQUNIT("new", u, e);
    return u;
  }
};

TEST_F(EqOpen, OpensThenAsksNameVersionIdentifier) {
  answers(file("model") + "\nNOVEK\n3\nWorld trade and energy\n");
  std::string filnam(128, ' '), model(8, ' '), ident(60, ' '), e;
  int32_t nlf = 0, version = 0;
  Capture cap;
  KLOPEQ(unit(), ".eq4", filnam, nlf, model, version, ident, e);
  std::string t = cap.text();
  ASSERT_EQ(e, "") << t;
  EXPECT_TRUE(std::filesystem::exists(file("model.eq4")));
  EXPECT_EQ(trim(filnam), file("model.eq4"));
  EXPECT_EQ(nlf, static_cast<int32_t>(file("model.eq4").size()));
  EXPECT_EQ(trim(model), "NOVEK");
  EXPECT_EQ(model.size(), 8u);
  EXPECT_EQ(version, 3);
  EXPECT_EQ(trim(ident), "World trade and energy");
  // The whole dialogue as the terminal shows it: the heading and each
  // prompt after a blank line, every line one blank in; the opener's own
  // lines and the echoed answers between them.
  const std::string path = file("model");
  const std::string want =
      "  \n"
      "   THE EQUATIONS FILE TO BE CREATED\n"
      "   --------------------------------\n"
      "  \n"
      "  Input the full name (excluding suffix) of this file.\n"
      "   (The suffix '.eq4' will be appended automatically to your input.)\n"
      "  \n  \n " + path + "\n"
      "  \n (Opened new file '" + path + ".eq4'.)\n"
      "  \n"
      "  Type in the name of the model.\n"
      "  \n  \n NOVEK\n"
      "  \n"
      "  Type in the VERSION number for the model.\n"
      "  \n  \n 3\n"
      "  Version is 3.\n"
      "  \n"
      "  Type in the MODEL IDENTIFIER for this version of the model.\n"
      "  \n  \n World trade and energy\n";
  EXPECT_EQ(t, want);
}

TEST_F(EqOpen, FileThatCannotBeOpenedAsksNothing) {
  WQSREC(0);
  answers(file("no/such/dir/model") + "\nNOVEK\n3\nid\n");
  std::string filnam(128, ' '), model(8, ' '), ident(60, ' '), e;
  int32_t nlf = 0, version = 0;
  Capture cap;
  KLOPEQ(unit(), ".eq4", filnam, nlf, model, version, ident, e);
  std::string t = cap.text();
  // In batch the opener ends the run itself; the answers are not touched.
  EXPECT_EQ(trim(e), "E-Unexpected input in non-recovery mode") << t;
  EXPECT_EQ(t.find("Type in the name of the model."), std::string::npos) << t;
  EXPECT_NE(t.find("KLOPEQ"), std::string::npos);
  EXPECT_EQ(trim(model), "");
}

}  // namespace
}  // namespace novek
