// The non-data files of a run: their names from the Command file or the
// terminal, the clash check, and their creation with the Solution file
// preamble, the SLC file, the Extrapolation Accuracy headings, the Display
// file's head and the work files.
#include "cmdfile/nondatafiles.h"

#include <unistd.h>

#include <string_view>

#include "cmdfile/access.h"
#include "cmdfile/modelservices.h"
#include "files/filedigest.h"
#include "files/headerarray/creation.h"
#include "files/headerarray/haarrays.h"
#include "files/headerarray/hafile.h"
#include "files/headerarray/modelinfo.h"
#include "files/headerarray/textblock.h"
#include "files/openers.h"
#include "files/openseq.h"
#include "files/units.h"
#include "host/hostfile.h"
#include "runctl/answers.h"
#include "runctl/constants.h"
#include "runctl/errors.h"
#include "runctl/logfiles.h"
#include "runctl/messages.h"
#include "runctl/names.h"
#include "runctl/runcontrol.h"
#include "runctl/text.h"
#include "runctl/textutil.h"
#include "runctl/unitio.h"

namespace novek {
namespace {

constexpr std::string_view kName = "KMONDF";
constexpr size_t kNameLen = 128;  // file names
// XACFN and IWKFN are checked against this shorter limit, so with a suffix of four characters
// their root may have at most 76 characters where the other names allow 124.
constexpr size_t kShortLen = 80;  // names of the XAC and IWK files

std::string trimmed(std::string_view s) { return std::string(trim_right(s)); }

// Option numbers count from 1. A DEBUG vector shorter than n reads as switched off, so option 74
// is off for an empty vector instead of being read past its end.
bool debug_on(const NonDataRun& R, int32_t n) {
  return static_cast<int32_t>(R.DEBUG.size()) >= n && R.DEBUG[static_cast<size_t>(n - 1)] != 0;
}

bool say(std::string_view p1, std::string_view p2, std::string_view p3, std::string_view s1, std::string& ERRMES) {
  WQTOG('t', 0, p1, p2, p3, s1, " ", " ", 0, 0, 0.0f, 0.0f, ERRMES);
  if (is_error(ERRMES)) return PERET(kName), false;
  return true;
}
bool say(std::string_view p1, std::string_view s1, std::string& ERRMES) { return say(p1, "\\x", "\\x", s1, ERRMES); }

// Sets the error this routine raises, with its trace.
bool raise(std::string_view text, std::string& ERRMES) {
  ERRMES = std::string(text);
  PERETM(kName, ERRMES);
  return false;
}
// The same for a state a correct run never reaches.
bool internal(std::string_view text, std::string& ERRMES) {
  WQPGER(0);
  return raise(text, ERRMES);
}

// The state shared by the steps of the routine.
struct Files {
  // The references make every name, flag and unit set by a step land in the caller's structures.
  // In KMONDF the naming steps correct R as well, for example NEWEQ and DOEQ; S is read only.
  NonDataRun& R;
  const MethodSettings& S;
  NonDataFiles& N;
  RunFileUnits& U;
  FileFlagBlock& F;
  int32_t& NFILES;
  bool command = false;  // a Command file is in use
  // Null when KMOPND builds the object. statement_name and the other statement readers dereference
  // it, so they belong to the naming steps and must not be called from a create step.
  Wqcm* CM = nullptr;    // its store, while the files are named
  // Files the terminal dialogue has opened already.
  bool sln_open = false, dsp_open = false;

  bool cmf() const { return command; }

  // Name + SUFFIX, refused when longer than LIMIT characters; WHENCE, when
  // given, tells the user where the name comes from and which statement to
  // shorten (or to add).
  bool with_suffix(const std::string& name, std::string_view suffix, size_t limit, std::string& out,
                   std::string& ERRMES, const std::string& whence = std::string()) const {
    // out is filled before the length test and so holds the long name after a refusal. With limit
    // 128 and ".ewk" a root of 124 characters passes and one of 125 is refused. An empty suffix
    // turns the call into a length check alone.
    out = trimmed(name) + std::string(suffix);
    if (out.size() <= limit) return true;
    WQTO2("\\n \\%\\% The file name '%t'", "\\n  is too long: at most %i characters are allowed.", out, " ",
          static_cast<int32_t>(limit), 0, ERRMES);
    if (!is_error(ERRMES) && !whence.empty()) WQTO("  " + whence, ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
    return raise("E-File name too long", ERRMES);
  }

  // The advice for a name given in the statement STATEMENT.
  static std::string shorten(std::string_view statement) {
    return "(Shorten the name in the statement \"" + std::string(statement) + " ... ;\" of the Command file.)";
  }
  // The advice for a name made from the Command file's name, which the
  // statement STATEMENT would give instead.
  static std::string made_from_cmf(std::string_view statement) {
    return "(The name is made from the Command file's name: give the file a shorter name with a statement \"" +
           std::string(statement) + " <file_name> ;\" in the Command file, or give the Command file a shorter name.)";
  }
  // Where the Solution file's name came from, for the names made from it
  // (nothing to add when it was typed at the terminal).
  bool sln_from_statement = false;
  // Without a Command file the name was typed, so the advice is empty and with_suffix prints none.
  // Otherwise sln_from_statement picks between the statement to shorten and the Command file's own
  // name; solution_names must have set it before any name is made from the Solution root.
  std::string from_solution() const {
    if (!cmf()) return std::string();
    return sln_from_statement
               ? "(The name is made from the Solution file's name: shorten the name in the statement \"solution "
                 "file = ... ;\" of the Command file.)"
               : made_from_cmf("solution file =");
  }

  // A temporary name ending in TAIL that no file has and that holds this
  // run's process number, so that two runs in one directory never share it.
  bool temporary(std::string_view tail, std::string& out, std::string& ERRMES) const {
    std::string name;
    // For process 4711 and tail ".cwk" the text handed to WQTMPN is "_4711.cwk". The tail ends the
    // name, which lets equations_names cut four characters off to get a root.
    WQTMPN("_" + std::to_string(::getpid()) + std::string(tail), name, ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
    out = trimmed(name);
    return true;
  }

  // The name of a "PHRASE * ;" statement (value word VWN), "<cmf>" replaced
  // and SUFFIX removed; FOUND 0 when there is none.
  bool statement_name(std::string_view phrase, int32_t vwn, std::string_view suffix, int32_t& found,
                      std::string& name, std::string& ERRMES) {
    std::string text = blanks(kNameLen);
    int32_t ival = 0;
    float rval = 0.0f;
    CMPSC(phrase, 'c', vwn, found, text, ival, rval, *CM, ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
    // name is left as it was when the statement is missing, so callers must look at found first.
    if (found == 0) return true;
    // The second argument switches the replacement on only when there is a root. Taking the suffix
    // off afterwards means that "abc" and "abc.eq4" name the same file, because the caller adds
    // the suffix again.
    WQREPS("cmf", N.ROOT.empty() ? 0 : 1, N.ROOT, text, ERRMES);
    if (!is_error(ERRMES) && !suffix.empty()) WQOMSF(text, suffix, ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
    name = trimmed(text);
    return true;
  }

  // The three pieces telling that a file needs a name, then the error.
  // WHAT names the file, FORM the statement, SAME and WHOSE complete "will
  // be given same ... as ...".
  bool not_named(std::string_view what, std::string_view form, std::string_view same, std::string_view whose,
                 std::string_view fail, std::string& ERRMES) {
    // The result is false in every case: the advice is printed first, then the error FAIL is
    // raised. A write that fails on the way returns false with its own error instead.
    const std::string p1 = "\\n \\%\\% " + std::string(what) + " name has not been specified.";
    const std::string p3 = "\\n  \"" + std::string(form) + "\"\\n%s";
    if (!say(p1, "\\n (Put a statement of the form", p3, " in your Command file.)", ERRMES)) return false;
    const std::string q2 = "\\n Then " + std::string(what) + " will be given same " + std::string(same) + " %s.)";
    if (!say("(Alternatively, change Command file name suffix to \".CMF\".", q2, "\\x", whose, ERRMES)) return false;
    return raise(fail, ERRMES);
  }

  // The name of a "PHRASE * ;" statement (SUFFIX removed), or else the
  // Command-file root + TAIL; without a root the statement is needed (WHAT
  // names the file, SAME and WHOSE complete the advice).
  bool name_or_root(std::string_view phrase, std::string_view suffix, std::string_view tail, std::string_view what,
                    std::string_view same, std::string_view whose, std::string& name, std::string& ERRMES,
                    bool* from_statement = nullptr) {
    // The root is used only when no statement is found. With root "run1" and tail ".dis" the
    // result is "run1.dis"; the Solution file passes an empty tail and gets "run1", as its suffix
    // is added by the caller. A name from a statement is returned without the tail.
    int32_t found = 0;
    if (!statement_name(phrase, 4, suffix, found, name, ERRMES)) return false;
    if (from_statement != nullptr) *from_statement = found != 0;
    if (found != 0) return true;
    if (N.ROOT.empty())
      return not_named(what, std::string(phrase) + " <file_name> ;", same, whose,
                       "E-" + std::string(what) + " name not specified", ERRMES);
    name = N.ROOT + std::string(tail);
    return true;
  }

  bool equations_names(std::string& ERRMES);
  bool equations_terminal(std::string& ERRMES);
  bool model_statements(std::string& ERRMES);
  bool solution_names(std::string& ERRMES);
  bool display_name(std::string& ERRMES);
  bool work_names(std::string& ERRMES);
  bool list_files(std::string& ERRMES);

  bool create_equations(std::string& ERRMES);
  bool create_solution(std::string& ERRMES);
  bool preamble(std::string& ERRMES);
  bool create_xac(std::string& ERRMES);
  bool create_display(std::string& ERRMES);
  bool create_work(std::string& ERRMES);
  bool create_all(std::string& ERRMES);
};

// ---- naming -----------------------------------------------------------------

bool Files::model_statements(std::string& ERRMES) {
  // Fills MODEL, VERSION and IDENT for a run that does not use an existing Equations file. Missing
  // statements give blanks, 1 and blanks, so later steps find defined values.
  int32_t found = 0, ival = 0;
  float rval = 0.0f;
  std::string model = blanks(8);
  CMPSC("model =", 'c', 3, found, model, ival, rval, *CM, ERRMES);
  if (is_error(ERRMES)) return PERET(kName), false;
  N.MODEL = found != 0 ? model : blanks(8);
  std::string text = blanks(1);
  CMPSC("version =", 'i', 3, found, text, ival, rval, *CM, ERRMES);
  if (is_error(ERRMES)) return PERET(kName), false;
  N.VERSION = found != 0 ? ival : 1;
  int32_t k = 0;
  CMGNCK("identifier =", k, *CM, ERRMES);
  if (is_error(ERRMES)) return PERET(kName), false;
  N.IDENT = blanks(60);
  if (k != 0) {
    // The text after "identifier =", as typed, without the closing ";".
    std::string rest = blanks(256);
    CMRFPC(k, 13, rest, *CM, ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
    rest = trimmed(rest);
    if (!rest.empty() && rest.back() == ';') rest.pop_back();
    N.IDENT = fixed(rest, 60);
  }
  WQTOG('t', 0, " (Model is '%t'.   Version number is %i.)", "\\x", "\\x", N.MODEL, " ", " ", N.VERSION, 0, 0.0f,
        0.0f, ERRMES);
  if (is_error(ERRMES)) return PERET(kName), false;
  if (!is_blank(N.IDENT) && !say(" (Model identifier is\\b '%t'.)", N.IDENT, ERRMES)) return false;
  return true;
}

// Equations and BCV files named by the Command file.
bool Files::equations_names(std::string& ERRMES) {
  // Settles the names in one of two ways. With "use equations file" both files exist already:
  // USOEBC becomes 1 and the model statements are not read, because create_equations takes the
  // model from the file. Otherwise the files are new, and each of them depends on its own
  // statement.
  int32_t found = 0;
  std::string name;
  if (!statement_name("use equations file", 4, ".eq4", found, name, ERRMES)) return false;
  if (found != 0) {
    if (R.SIMCAP == 0) {
      WQTOG('t', 0, "\\n \\%\\% This program is not capable of doing simulations\\n%s",
            "   so cannot use Equations file. \\n%s", "\\x",
            " (perhaps because there are no UPDATE statements in the model)", "  You must use Pondo for simulations.",
            " ", 0, 0, 0.0f, 0.0f, ERRMES);
      if (is_error(ERRMES)) return PERET(kName), false;
      return raise("E-Cannot do sim so cannot use Eq file", ERRMES);
    }
    if (!with_suffix(name, ".eq4", kNameLen, N.EQFN, ERRMES, shorten("use equations file"))) return false;
    std::string bcv;
    if (!statement_name("use bcv file", 4, ".bcv", found, bcv, ERRMES)) return false;
    const std::string whence = found != 0 ? shorten("use bcv file") : shorten("use equations file");
    // "use equations file abc ;" alone gives abc.eq4 and abc.bcv. whence follows the statement
    // that supplied the name, so the advice points at the one to shorten.
    if (found == 0) bcv = name;
    if (!with_suffix(bcv, ".bcv", kNameLen, N.BCVFN, ERRMES, whence)) return false;
    N.USOEBC = 1;
    return true;
  }
  if (!statement_name("equations file =", 4, ".eq4", found, name, ERRMES)) return false;
  R.NEWEQ = found != 0 ? 1 : 0;
  // With no file to keep, no simulation and no Newton's method the equations serve nothing, so
  // DOEQ is turned off here and work_names later asks for no EWK or E2K name.
  if (found == 0 && R.DOSIM == 0 && R.NEWTON == 0) R.DOEQ = 0;
  if (R.NEWEQ != 0 && !with_suffix(name, ".eq4", kNameLen, N.EQFN, ERRMES, shorten("equations file ="))) return false;
  if (R.SIMCAP != 0) {
    std::string bcv;
    if (!statement_name("BCV file =", 4, ".bcv", found, bcv, ERRMES)) return false;
    // An unnamed BCV file is treated as a work file: TMPBCV marks it as scratch for the clash
    // check and keeps its name from being announced when it is created.
    N.TMPBCV = found != 0 ? 0 : 1;
    std::string whence = shorten("BCV file =");
    if (found == 0) {
      whence = made_from_cmf("BCV file =");
      if (!N.ROOT.empty()) {
        bcv = N.ROOT;
      } else {
        std::string tmp;
        if (!temporary(".bcv", tmp, ERRMES)) return false;
        // The temporary name already ends in ".bcv"; that is cut off because with_suffix below
        // adds it again for all three sources of the name.
        bcv = tmp.substr(0, tmp.size() - 4);
      }
    }
    if (!with_suffix(bcv, ".bcv", kNameLen, N.BCVFN, ERRMES, whence)) return false;
  }
  return model_statements(ERRMES);
}

// Equations and BCV files asked for at the terminal (and opened).
bool Files::equations_terminal(std::string& ERRMES) {
  // Asks until it has either an existing pair of files or a decision for new ones. Files are
  // opened while they are asked for, so the opened flags are set here and create_equations later
  // leaves out its own opening.
  std::string answer = blanks(1);
  for (;;) {
    answer = "n";
    if (R.SIMCAP != 0) {
      if (!say("\\n Do you want to use existing Equations and \\n%s", "  BCV (Base Coefficient Values) files ? [y/N]",
               ERRMES))
        return false;
      answer = blanks(1);
      ANSCK(answer, " yn", ERRMES);
      if (is_error(ERRMES)) return PERET(kName), false;
    }
    if (answer[0] != 'y') break;
    if (!say("\\n Existing Equations file\\n%s", " -----------------------", ERRMES)) return false;
    std::string name = blanks(256);
    int32_t opened = 0;
    OPAPPS(U.equations, "old", "unformatted", ".eq4", name, opened, ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
    if (opened == 0) continue;
    F.equations_opened = 1;
    check_file_digest(U.equations, "Equations", kName, ERRMES);
    if (is_error(ERRMES)) return false;
    RMODEL(U.equations, N.MODEL, N.VERSION, N.IDENT, ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
    N.EQFN = trimmed(name);
    if (N.EQFN.size() <= 4) return raise("E-EQS file name problem", ERRMES);
    if (!say("\\n Existing Base Coefficient Values file\\n%s", " -------------------------------------", ERRMES))
      return false;
    std::string bcv = blanks(256);
    // The BCV name is suggested from the Equations root: "abc.eq4" leads to "abc". Unlike the
    // Equations file, a BCV file that does not open ends the dialogue with an error.
    OPSFOD(U.bcv, N.EQFN.substr(0, N.EQFN.size() - 4), "old", "unformatted", 1, ".bcv", bcv, opened, ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
    if (opened == 0) return raise("E-BCV file not opened", ERRMES);
    F.bcv_opened = 1;
    check_file_digest(U.bcv, "BCV", kName, ERRMES);
    if (is_error(ERRMES)) return false;
    N.BCVFN = trimmed(bcv);
    N.USOEBC = 1;
    return true;
  }
  if (R.NEWEQ != 0) {
    std::string name = blanks(kNameLen);
    int32_t nlf = 0;
    // The opener lives in a higher library and is reached through the installed table. It receives
    // the model's name, version and identifier by reference, so this branch asks no questions
    // about them.
    model_table_services().KLOPEQ(U.equations, ".eq4", name, nlf, N.MODEL, N.VERSION, N.IDENT, ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
    F.equations_opened = 1;
    N.EQFN = trimmed(name);
    WQFNRP("equations file", U.equations, ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
    if (N.EQFN.size() <= 4) return internal("E-File length problem", ERRMES);
    if (R.SIMCAP == 0) return true;
    if (!with_suffix(N.EQFN.substr(0, N.EQFN.size() - 4), ".bcv", kNameLen, N.BCVFN, ERRMES)) return false;
    int32_t opened = 0;
    OPFLPN(U.bcv, N.BCVFN, "new", "header", opened, ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
    if (opened == 0) return raise("E-Unable to open BCV file", ERRMES);
    F.bcv_opened = 1;
    WQIEFN(0, U.bcv, "Base Coefficient Values file is", ERRMES);
    if (!is_error(ERRMES)) WQFNRP("bcv file", U.bcv, ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
    return true;
  }
  // No Equations file supplies the model here, so its name, version and identifier are asked for.
  // The empty EQFN keeps the file out of the clash lists, and LEQFN becomes 1.
  N.EQFN.clear();
  if (!say("\\n Type in the name of the model.", " ", ERRMES)) return false;
  WQINCS(N.MODEL, ERRMES);
  if (!is_error(ERRMES)) WQTO("\\n Type in the VERSION number for the model.", ERRMES);
  if (!is_error(ERRMES)) WQINNT(N.VERSION, ERRMES);
  if (!is_error(ERRMES)) WQTO("\\n Type in the MODEL IDENTIFIER for this version of the model.", ERRMES);
  if (!is_error(ERRMES)) WQINCS(N.IDENT, ERRMES);
  if (is_error(ERRMES)) return PERET(kName), false;
  if (!say("\\n New BCV file\\n%s", " ------------", ERRMES)) return false;
  std::string bcv = blanks(256);
  int32_t opened = 0;
  OPAPPS(U.bcv, "new", "unformatted", ".bcv", bcv, opened, ERRMES);
  if (is_error(ERRMES)) return PERET(kName), false;
  if (opened == 0) return raise("E-Unable to open BCV file", ERRMES);
  F.bcv_opened = 1;
  N.BCVFN = trimmed(bcv);
  return true;
}

// The Solution file and the names made from its root.
bool Files::solution_names(std::string& ERRMES) {
  // Names the Solution file and then the files hung on its root: SLC, EWK, UWK, XAC, SWK and PWK.
  // It must run before work_names, which takes the root from SLNROOT. With a Command file only
  // names are made; at the terminal the Solution file is opened during the question.
  if (cmf()) {
    std::string name;
    if (!name_or_root("solution file =", ".sl4", "", "Solution file", "name as", "Command file ", name, ERRMES,
                      &sln_from_statement))
      return false;
    if (!with_suffix(name, ".sl4", kNameLen, N.SLNFN, ERRMES,
                     sln_from_statement ? shorten("solution file =") : made_from_cmf("solution file =")))
      return false;
    N.SLC = 1;
    CMPYN("slc file", N.SLC, "Will produce SLC file", "Will not produce SLC file", *CM, ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
  } else {
    if (!say("\\n Solution file\\n%s", " -------------", ERRMES)) return false;
    std::string name = blanks(256);
    int32_t opened = 0;
    OPAPPS(U.solution, "new", "unformatted", ".sl4", name, opened, ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
    if (opened == 0) return raise("E-Unable to open Solution file", ERRMES);
    // Tells create_solution that the file is open, so it goes straight to the preamble instead of
    // opening the name a second time.
    sln_open = true;
    F.solution_opened = 1;
    N.SLNFN = trimmed(name);
    // The name was read into a field of 256 characters, twice the 128 that names may have, hence
    // the separate length test.
    if (N.SLNFN.size() > kNameLen) return raise("E-File name too long", ERRMES);
    N.SLC = 1;
  }
  N.LSLNFN = static_cast<int32_t>(N.SLNFN.size());
  // "run1.sl4" gives the root "run1". A name of four characters or fewer gives an empty root, with
  // which the work files would be called by their suffixes alone, so that is refused.
  N.SLNROOT = N.SLNFN.size() > 4 ? N.SLNFN.substr(0, N.SLNFN.size() - 4) : std::string();
  if (N.SLNROOT.empty()) return internal("E-File length problem", ERRMES);
  if (N.SLC != 0 && !with_suffix(N.SLNROOT, ".slc", kNameLen, N.SLCFN, ERRMES, from_solution())) return false;
  // This replaces a name made earlier from a new Equations file, so the Solution root wins when
  // the run has both. work_names clears it again if no EWK file is needed.
  if (!with_suffix(N.SLNROOT, ".ewk", kNameLen, N.EWKFN, ERRMES, from_solution())) return false;
  if (!with_suffix(N.SLNROOT, ".uwk", kNameLen, N.UWKFN, ERRMES, from_solution())) return false;
  N.XAC = 0;
  // The statement or question is looked at only when there is something to show: extrapolation, or
  // debug option 1. Otherwise XAC stays 0 and XACFN empty.
  if (debug_on(R, 1) || S.EXTRAP != 0) {
    if (cmf()) {
      int32_t found = 0;
      char letter = 'n';
      CMPSOC("extrapolation accuracy file =", 5, "yn", found, letter, *CM, ERRMES);
      if (is_error(ERRMES)) return PERET(kName), false;
      N.XAC = letter == 'y' ? 1 : 0;
    } else {
      if (!say("\\n Do you want an Extrapolation Accuracy file?  [y/N]  ", " ", ERRMES)) return false;
      std::string answer = blanks(1);
      ANSCK(answer, " yn", ERRMES);
      if (is_error(ERRMES)) return PERET(kName), false;
      N.XAC = answer[0] == 'y' ? 1 : 0;
    }
    if (N.XAC != 0 && !with_suffix(N.SLNROOT, ".xac", kShortLen, N.XACFN, ERRMES, from_solution())) return false;
  }
  if (!with_suffix(N.SLNROOT, ".swk", kNameLen, N.SWKFN, ERRMES, from_solution())) return false;
  return with_suffix(N.SLNROOT, ".pwk", kNameLen, N.PWKFN, ERRMES, from_solution());
}

// With a Command file the name comes from the statement or is the root with ".dis"; at the
// terminal the file is opened straight away, and dsp_open keeps create_display from opening it
// again.
bool Files::display_name(std::string& ERRMES) {
  if (!cmf()) {
    if (!say(" Name of the Display file \\n%s", " ------------------------", ERRMES)) return false;
    std::string name = blanks(256);
    int32_t opened = 0, nlf = 0, recl = 0;
    OPSFL(U.display, 0, " ", "new", "formatted", 0, " ", 0, " ", R.PAGEWIDTH, recl, name, nlf, 0, opened, ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
    if (opened == 0) return raise("E-Display file not opened", ERRMES);
    dsp_open = true;
    F.display_opened = 1;
    N.DSPF = trimmed(name);
    N.LDSPF = static_cast<int32_t>(N.DSPF.size());
    return true;
  }
  std::string name;
  bool named = false;
  if (!name_or_root("display file =", "", ".dis", "Display file", "root name as", "the Command file ", name, ERRMES,
                    &named))
    return false;
  if (named) {
    CMLKNM("display file =", 4, name, *CM, ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
  }
  if (!with_suffix(name, "", kNameLen, N.DSPF, ERRMES, named ? shorten("display file =") : made_from_cmf("display file =")))
    return false;
  N.LDSPF = static_cast<int32_t>(N.DSPF.size());
  return true;
}

// The work files: named from the Solution root, or temporary names.
bool Files::work_names(std::string& ERRMES) {
  // A simulation has a Solution file whose root names the work files; other runs use temporary
  // names for CWK and RDT. Names that are not needed stay empty, which keeps them out of the clash
  // lists and leaves their files unopened.
  const bool sim = R.DOSIM != 0;
  auto from_root = [&](std::string_view suffix, size_t limit, std::string& out) {
    return with_suffix(N.SLNROOT, suffix, limit, out, ERRMES, from_solution());
  };
  if (R.LMC != 0 && !(sim ? from_root(".cwk", kNameLen, N.CWKFN) : temporary(".cwk", N.CWKFN, ERRMES)))
    return false;
  if (!(sim ? from_root(".rdt", kNameLen, N.RDTFN) : temporary(".rdt", N.RDTFN, ERRMES))) return false;
  const std::string_view method = trim_right(S.METHOD);
  if (sim && (method == "gragg" || method == "midpt") && !from_root(".dwk", kNameLen, N.DWKFN)) return false;
  if (sim && (S.NSUBIN > 1 || S.AUTACC != 0) && !from_root(".iwk", kShortLen, N.IWKFN)) return false;
  // create_work repeats this condition word for word. The two must stay equal, or the file would
  // be opened under an empty name, or named and not opened.
  const bool ewk = R.DOEQ != 0 && ((S.AUTACC != 0 && !debug_on(R, 74)) || R.SCS != 0);
  if (!ewk) {
    // solution_names or KMONDF may have named it already; the name is cleared so that an unused
    // file causes no clash.
    N.EWKFN.clear();
  } else if (N.EWKFN.empty() && !temporary(".ewk", N.EWKFN, ERRMES)) {
    // Neither a Solution file nor a new Equations file gives a root.
    return false;
  }
  if (R.DOEQ != 0 && !temporary(".e2k", N.E2KFN, ERRMES)) return false;
  if (N.USOEBC != 0 && R.WRSVI != 0) {
    if (!say("\\n \\%\\% Writing SVI file is not allowed when %s.", "using existing Equations/BCV files", ERRMES))
      return false;
    return raise("E-WRSVI,USOEBC incompatible", ERRMES);
  }
  // Needs subtotals as well as several subintervals or a set AUTACC. One subinterval with AUTACC 0
  // leaves both names empty, and create_work then skips the files.
  if (sim && R.NSUBTO >= 1 && (S.NSUBIN >= 2 || S.AUTACC != 0)) {
    if (!from_root(".pn0", kNameLen, N.PNFN) || !from_root(".en0", kNameLen, N.ENFN)) return false;
  }
  return true;
}

// The run's inputs and the files it will create, for the clash check.
bool Files::list_files(std::string& ERRMES) {
  // Builds the two lists for KMFCLS. Inputs are files the run reads; outputs carry a caption, the
  // name, whether the file is scratch and whether it is the log. It must run after all names are
  // settled, because a name set later would escape the check.
  N.INPUTS.clear();
  N.OUTPUTS.clear();
  if (!is_blank(R.CMFNAM)) N.INPUTS.push_back({"Command file", trimmed(R.CMFNAM)});
  // The files the shock statements read, later in the run: no file the
  // run writes may stand under their names.
  if (cmf() && CM != nullptr) {
    for (const std::string& name : shock_file_names(*CM, ERRMES)) N.INPUTS.push_back({"shock file", name});
    if (is_error(ERRMES)) return PERET(kName), false;
  }
  auto opened_input = [&](int32_t opened, int32_t unit, const char* caption) {
    std::string name;
    // The name is asked from the open unit instead of taken from a stored field, so it belongs to
    // the file really in use. A closed unit or a blank name adds nothing.
    if (opened != 0 && unitio::full_name(unit, name) && !is_blank(name)) N.INPUTS.push_back({caption, trimmed(name)});
  };
  opened_input(F.axs_opened, U.axs, "Auxiliary Statement file");
  opened_input(F.axt_opened, U.axt, "Auxiliary Table file");
  // The files of the run's answers and messages, open since the start.
  std::string scratch;
  char mode = 'n';
  int32_t unit = 0, flag = 0;
  WQSTI(mode, unit, scratch);
  opened_input(mode == 'u' || mode == 'a' ? 1 : 0, unit, "Stored-input file");
  auto opened_output = [&](int32_t opened, int32_t u, const char* caption, bool log = false) {
    std::string name;
    if (opened != 0 && unitio::full_name(u, name) && !is_blank(name))
      N.OUTPUTS.push_back({caption, trimmed(name), false, log});
  };
  scratch.clear();
  WQLOG(mode, unit, scratch);
  opened_output(mode == 'l' || mode == 'b' ? 1 : 0, unit, "LOG file", true);
  scratch.clear();
  WQSIF(flag, unit, scratch);
  opened_output(flag, unit, "file storing the inputs");
  scratch.clear();
  WQRPT(flag, unit, scratch);
  opened_output(flag, unit, "Report file");
  // Existing files go to the inputs, and the test further down keeps the same names out of the
  // outputs; listed in both they would stand against themselves in the check.
  if (N.USOEBC != 0) {
    N.INPUTS.push_back({"existing Equations file", N.EQFN});
    N.INPUTS.push_back({"existing BCV file", N.BCVFN});
  }
  // Empty names are dropped, so a file the run does not need takes no part in the check. This is
  // why KMONDF clears the names before the steps begin.
  auto out = [&](const std::string& name, const char* caption, bool scratch) {
    if (!name.empty()) N.OUTPUTS.push_back({caption, name, scratch});
  };
  if (N.USOEBC == 0) {
    out(N.EQFN, "new Equations file", false);
    // A BCV file the Command file does not name is deleted at the end.
    out(N.BCVFN, "new BCV file", N.TMPBCV != 0);
  }
  out(N.SLNFN, "Solution file", false);
  out(N.SLCFN, "SLC file", false);
  out(N.XACFN, "Extrapolation Accuracy file", false);
  out(N.SWKFN, "SWK work file", true);
  out(N.PWKFN, "PWK work file", true);
  out(N.DSPF, "Display file", false);
  out(N.CWKFN, "CWK work file", true);
  out(N.RDTFN, "RDT work file", true);
  out(N.DWKFN, "DWK work file", true);
  out(N.IWKFN, "IWK work file", true);
  out(N.EWKFN, "EWK work file", true);
  out(N.UWKFN, "UWK work file", true);
  out(N.E2KFN, "E2K work file", true);
  out(N.PNFN, "PN work file", true);
  out(N.ENFN, "EN work file", true);
  // The subtotals' work file, named after the Solution file when the
  // subtotal statements are read.
  if (R.DOSIM != 0 && R.NSUBTO >= 1 && !N.SLNROOT.empty()) out(N.SLNROOT + ".sbt", "SBT work file", true);
  return true;
}

// ---- creation -----------------------------------------------------------------

// Opens NAME on UNIT; FAIL raised when it cannot be opened (the opener
// has given the name and the reason).
bool open_new(int32_t unit, const std::string& name, const char* type, std::string_view fail, std::string& ERRMES) {
  // The opener reports failure in two ways: an error in ERRMES, or opened left at 0 without one.
  // Both must be tested; only the second raises FAIL.
  int32_t opened = 0;
  OPFLPN(unit, name, "new", type, opened, ERRMES);
  if (is_error(ERRMES)) return PERET(kName), false;
  if (opened == 0) return raise(fail, ERRMES);
  return true;
}

// With a Command file this opens what equations_names named; at the terminal the files are open
// already and only the creation records are left to write. Existing files get no such record.
bool Files::create_equations(std::string& ERRMES) {
  if (cmf()) {
    int32_t opened = 0;
    if (N.USOEBC != 0) {
      OPFLPN(U.equations, N.EQFN, "old", "unformatted", opened, ERRMES);
      if (is_error(ERRMES)) return PERET(kName), false;
      if (opened == 0) return raise("E-Could not open Equations file", ERRMES);
      F.equations_opened = 1;
      check_file_digest(U.equations, "Equations", kName, ERRMES);
      if (is_error(ERRMES)) return false;
      RMODEL(U.equations, N.MODEL, N.VERSION, N.IDENT, ERRMES);
      if (!is_error(ERRMES)) WQIEFN(0, U.equations, "Using existing Equations file", ERRMES);
      if (is_error(ERRMES)) return PERET(kName), false;
      OPFLPN(U.bcv, N.BCVFN, "old", "unformatted", opened, ERRMES);
      if (is_error(ERRMES)) return PERET(kName), false;
      if (opened == 0) return raise("E-Could not open BCV file", ERRMES);
      F.bcv_opened = 1;
      check_file_digest(U.bcv, "BCV", kName, ERRMES);
      if (is_error(ERRMES)) return false;
      WQIEFN(0, U.bcv, "Using existing Base Coefficient Values file", ERRMES);
      if (is_error(ERRMES)) return PERET(kName), false;
    } else {
      // Tested one by one, since a run can have a BCV file without an Equations file, as when no
      // "equations file =" statement is given.
      if (!N.EQFN.empty()) {
        if (!open_new(U.equations, N.EQFN, "unformatted", "E-Could not open Equations file", ERRMES))
          return false;
        F.equations_opened = 1;
        WQIEFN(0, U.equations, "New Equations file is", ERRMES);
        if (!is_error(ERRMES)) WQFNRP("equations file", U.equations, ERRMES);
        if (is_error(ERRMES)) return PERET(kName), false;
      }
      if (!N.BCVFN.empty()) {
        if (!open_new(U.bcv, N.BCVFN, "unformatted", "E-Could not open BCV file", ERRMES)) return false;
        F.bcv_opened = 1;
        if (N.TMPBCV == 0) {
          WQIEFN(0, U.bcv, "New Base Coefficient Values file is", ERRMES);
          if (!is_error(ERRMES)) WQFNRP("bcv file", U.bcv, ERRMES);
          if (is_error(ERRMES)) return PERET(kName), false;
        }
      }
    }
  }
  if (N.USOEBC == 0) {
    // A new Equations file ends with the digest of all its records, from
    // this first one on (written with the equations).
    if (F.equations_opened != 0) start_digest(U.equations, kName, ERRMES);
    if (!is_error(ERRMES) && F.equations_opened != 0) WRCREF(U.equations, R.PROGID, "unformatted", ERRMES);
    if (!is_error(ERRMES) && F.bcv_opened != 0) WRCREF(U.bcv, R.PROGID, "unformatted", ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
  }
  return true;
}

// Writes a character array on the Solution file and, when there is one, on
// the SLC file, with the echo of Header Array writes switched off.
bool both(const Files& f, const std::string& header, const std::vector<std::string>& strings, int32_t length,
          const std::string& longname, std::string& ERRMES) {
  // The echo setting is read first, switched off for the writes and put back from the saved copy.
  // The strings go out as one block, elements 1 to n of n. The SLC unit is used only when N.SLC is
  // set, since preamble opens it only then.
  std::string echo = blanks(5);
  WQEHA(echo, ERRMES);
  if (!is_error(ERRMES)) WQSEHA("off", ERRMES);
  if (is_error(ERRMES)) return PERET(kName), false;
  const int32_t n = static_cast<int32_t>(strings.size());
  PUTCV(f.U.solution, header, strings, n, 1, n, length, longname, ERRMES);
  if (!is_error(ERRMES) && f.N.SLC != 0) PUTCV(f.U.slc, header, strings, n, 1, n, length, longname, ERRMES);
  if (is_error(ERRMES)) return PERET(kName), false;
  WQSEHA(trimmed(echo), ERRMES);
  if (is_error(ERRMES)) return PERET(kName), false;
  return true;
}

// The Solution file preamble and the SLC file.
bool Files::preamble(std::string& ERRMES) {
  // Writes creation records, time stamps and blocks from the Auxiliary Table file to the new
  // Solution file, and some of them to the SLC file. The order of the calls is the order of the
  // records, so moving one changes the file's layout. The current time is taken once so that both
  // files carry the same stamp.
  std::string stamp = blanks(40);
  WQTDC(stamp, ERRMES);
  if (is_error(ERRMES)) return PERET(kName), false;
  const char* when = "when SL4 and SLC files created";
  WRCREF(U.solution, R.PROGID, "unformatted", ERRMES);
  if (!is_error(ERRMES)) WRTMDT(U.solution, "unformatted", stamp, "XXTD", when, ERRMES);
  if (is_error(ERRMES)) return PERET(kName), false;
  const bool axt = F.axt_opened != 0 && U.axt != 0;
  int32_t found = 0, nrec = 0;
  if (axt) {
    WQDT4B("4bto4b", U.axt, U.solution, 0, "NCVR", found, nrec, ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
  }
  if (N.SLC != 0) {
    // The SLC unit is taken here and not with the others in KMONDF, so a run without an SLC file
    // uses no unit for it.
    WQUNIT("new", U.slc, ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
    if (!open_new(U.slc, N.SLCFN, "header", "E-Unable to open SLC file", ERRMES)) return false;
    U.slc_opened = 1;
    WRCREF(U.slc, R.PROGID, "header", ERRMES);
    if (!is_error(ERRMES)) WRTMDT(U.slc, "unformatted", stamp, "XXTD", when, ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
  }
  for (const char* block : {"KLFL", "STFL"}) {
    if (!axt) break;
    WQDT4B("4bto4b", U.axt, U.solution, 0, block, found, nrec, ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
  }
  std::string made = blanks(40), longname = blanks(70);
  // WQDT4B has used found for its own result; the reset makes sure that without an AXT file the
  // test below sees 0.
  found = 0;
  if (axt) {
    RDTMDT(U.axt, "unformatted", "DTXT", found, made, longname, ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
  }
  // This also catches a run without an AXT file, which is why the calls after it use U.axt without
  // asking axt again.
  if (found == 0) return internal("E-Time/date stamp not found on AXT/RXT file", ERRMES);
  const char* kelvo = "when KELVO created MIN,AXT/RXT files";
  WRTMDT(U.solution, "unformatted", made, "XXTT", kelvo, ERRMES);
  if (!is_error(ERRMES) && N.SLC != 0) WRTMDT(U.slc, "unformatted", made, "XXTT", kelvo, ERRMES);
  if (is_error(ERRMES)) return PERET(kName), false;
  std::string dtype;
  int32_t d1 = 0, d2 = 0;
  FNDARR(U.axt, "KSFN", dtype, d1, d2, longname, found, ERRMES);
  if (is_error(ERRMES)) return PERET(kName), false;
  if (found != 0) {
    std::vector<std::string> names(2, blanks(256));
    GETCVC(U.axt, "KSFN", names, 2, 1, 2, 256, longname, ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
    if (!both(*this, "KSFN", names, 256, longname, ERRMES)) return false;
  }
  if (cmf()) {
    int32_t unit = 0, opened = 0, recl = 0;
    // The Command file is opened on a fresh unit, so the copy does not use the unit the run itself
    // reads from. If it does not open, the text is left out, but the name is still written and the
    // unit is given back.
    WQUNIT("new", unit, ERRMES);
    if (!is_error(ERRMES)) OPSEQ(unit, trimmed(R.CMFNAM), "old", "formatted", 0, recl, opened, ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
    if (opened != 0) {
      WQDT4B("tto4b", unit, U.solution, 0, "CMDF", found, nrec, ERRMES);
      if (!is_error(ERRMES)) CLSEQ(unit, "keep", ERRMES);
      if (is_error(ERRMES)) return PERET(kName), false;
    }
    WQUNIT("end", unit, ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
    if (!both(*this, "CMFN", {fixed(trimmed(R.CMFNAM), 256)}, 256, "Name of the Command file", ERRMES)) return false;
  }
  return true;
}

bool Files::create_xac(std::string& ERRMES) {
  int32_t opened = 0;
  OPFLPN(U.xac, N.XACFN, "new", "formatted", opened, ERRMES);
  if (is_error(ERRMES)) return PERET(kName), false;
  // With a Command file the failure is an error. At the terminal the run goes on without the file:
  // XAC and XACFN are cleared together so that they agree, and the result is that of the message.
  if (opened == 0) {
    if (cmf()) return raise("E-Could not open XAC file", ERRMES);
    N.XAC = 0;
    N.XACFN.clear();
    return say(" (Not creating an Extrapolation Accuracy file)", " ", ERRMES);
  }
  F.xac_opened = 1;
  auto line = [&](const std::string& text) {
    WQTOW('f', U.xac, 'x', text, ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
    return true;
  };
  if (S.EXTRAP != 0) {
    if (!line("") || !line(" Results shown in the extrapolation part of this file are")) return false;
    // Two blanks, then the step counts of the passes.
    std::string passes = " ";
    // With NPASS 3 and step counts 2, 4 and 6 the line reads "2-step,  4-step,  6-step  and
    // extrapolated results."; a comma follows each pass but the last.
    for (int32_t p = 0; p < S.NPASS; ++p) {
      passes += std::to_string(S.MSTSL[static_cast<size_t>(p)]) + "-step";
      passes += p + 1 < S.NPASS ? ",  " : "  and extrapolated results.";
    }
    if (!line(passes)) return false;
  }
  if (debug_on(R, 1)) {
    if (!line("")) return false;
    if (S.EXTRAP != 0) {
      if (!line(" (Partial results from each step are also shown here.)")) return false;
    } else if (!line(" (Partial results from each of the " + std::to_string(S.MSTSL[0]) + " steps are shown here.)")) {
      return false;
    }
  }
  WQIEFN(U.xac, U.xac, "This Extrapolation Accuracy file is", ERRMES);
  if (!is_error(ERRMES)) WRCREF(U.xac, R.PROGID, "print", ERRMES);
  if (!is_error(ERRMES)) WQIEFN(0, U.xac, "Extrapolation Accuracy file is", ERRMES);
  if (is_error(ERRMES)) return PERET(kName), false;
  return true;
}

// Opens the Solution file unless the dialogue did, then writes the preamble, makes the XAC file if
// wanted and opens SWK and PWK. The preamble comes right after the opening because its records
// start the file.
bool Files::create_solution(std::string& ERRMES) {
  if (!sln_open) {
    int32_t opened = 0;
    OPFLPN(U.solution, N.SLNFN, "new", "unformatted", opened, ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
    if (opened == 0) return raise("E-Unable to open Solution file", ERRMES);
    F.solution_opened = 1;
    WQIEFN(0, U.solution, "Solution file is", ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
  }
  if (!preamble(ERRMES)) return false;
  if (N.XAC != 0 && !create_xac(ERRMES)) return false;
  WQSEFO(0);
  // ok carries a failure along instead of returning at once, so that WQSEFO(1) is reached in every
  // case. Each opened flag is set only after its own file has opened; a failed SWK also keeps PWK
  // from being tried.
  bool ok = open_new(U.swk, N.SWKFN, "unformatted", "E-Unable to open SWK file", ERRMES);
  if (ok) F.swk_opened = 1;
  ok = ok && open_new(U.pwk, N.PWKFN, "unformatted", "E-Unable to open PWK file", ERRMES);
  if (ok) F.pwk_opened = 1;
  WQSEFO(1);
  return ok;
}

bool Files::create_display(std::string& ERRMES) {
  if (!dsp_open) {
    int32_t opened = 0, recl = 0;
    OPSFPN(U.display, N.DSPF, "new", "formatted", R.PAGEWIDTH, recl, opened, ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
    if (opened == 0) return raise("E-Display file not opened", ERRMES);
    F.display_opened = 1;
    WQIEFN(0, U.display, "Display file is", ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
  }
  F.display_opened = 1;
  F.display_was_opened = 1;
  int32_t unit = U.display;
  WQIEFN(U.display, U.display, "This Display file is", ERRMES);
  if (!is_error(ERRMES)) WRCREF(U.display, R.PROGID, "print", ERRMES);
  // For a page width of 80 the request is "w80". WQUNIT takes its unit by reference, and the local
  // copy keeps U.display out of its reach.
  if (!is_error(ERRMES)) WQUNIT("w" + std::to_string(R.PAGEWIDTH), unit, ERRMES);
  if (!is_error(ERRMES)) WQFNRP("display file", U.display, ERRMES);
  if (is_error(ERRMES)) return PERET(kName), false;
  // Where the displays begin: the end of the run tells from it whether the
  // file holds any.
  if (host::tell_text_unit(U.display, U.display_start) != 0) U.display_start = -1;
  ++NFILES;
  return true;
}

// Opens the work files that are needed, one after the other, and stops at the first failure. The
// opened flags are split between F and U, which is why both helpers take the flag as an argument.
bool Files::create_work(std::string& ERRMES) {
  WQSEFO(0);
  auto direct = [&](int32_t unit, const std::string& name, std::string_view fail, int32_t& flag) {
    int32_t opened = 0;
    OPDPFN(unit, name, "new", "unformatted", 0, 0, N.MMRDR, opened, ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
    if (opened == 0) return raise(fail, ERRMES);
    flag = 1;
    return true;
  };
  auto sequential = [&](int32_t unit, const std::string& name, const char* type, std::string_view fail,
                        int32_t& flag) {
    if (!open_new(unit, name, type, fail, ERRMES)) return false;
    flag = 1;
    return true;
  };
  bool ok = true;
  if (ok && !N.CWKFN.empty()) ok = direct(U.cwk, N.CWKFN, "E-Unable to open CWK file", F.cwk_opened);
  // There is no test for an empty name because work_names gives RDTFN a name in every run.
  if (ok) ok = sequential(U.rdt, N.RDTFN, "header", "E-Unable to open RDT file", U.rdt_opened);
  if (ok && !N.DWKFN.empty()) ok = direct(U.dwk, N.DWKFN, "E-Unable to open DWK file", F.dwk_opened);
  if (ok && !N.IWKFN.empty())
    ok = sequential(U.iwk, N.IWKFN, "header", "E-Unable to open IWK file", F.iwk_opened);
  const bool ewk = R.DOEQ != 0 && ((S.AUTACC != 0 && !debug_on(R, 74)) || R.SCS != 0);
  if (ok && ewk) ok = sequential(U.ewk, N.EWKFN, "unformatted", "E-EWK file not opened", F.ewk_opened);
  if (ok && !N.E2KFN.empty())
    ok = sequential(U.e2k, N.E2KFN, "unformatted", "E-E2K file not opened", U.e2k_opened);
  WQSEFO(1);
  if (!ok) return false;
  F.equations_complete = N.USOEBC != 0 ? 1 : 0;
  if (!N.PNFN.empty() &&
      !sequential(U.pn_work, N.PNFN, "unformatted", "E-Unable to open PN work file", F.pn_work_opened))
    return false;
  if (!N.ENFN.empty() &&
      !sequential(U.en_work, N.ENFN, "unformatted", "E-Unable to open EN work file", F.en_work_opened))
    return false;
  return true;
}

// Creates files in the order equations, solution, display, work, and stops at the first failure.
// DOSIM and the empty names decide which steps run. PENDING drops to 0 only when all steps are
// through, and a later KMOPND call then does nothing.
bool Files::create_all(std::string& ERRMES) {
  if ((!N.EQFN.empty() || !N.BCVFN.empty()) && !create_equations(ERRMES)) return false;
  if (R.DOSIM != 0 && !create_solution(ERRMES)) return false;
  if (!N.DSPF.empty() && !create_display(ERRMES)) return false;
  if (!create_work(ERRMES)) return false;
  N.PENDING = 0;
  return true;
}

}  // namespace

// Takes the units, derives the Command-file root, clears the names, settles the method and lets
// the naming steps fill N; the clash check comes after them. At the terminal it then creates the
// files itself, while with a Command file it leaves PENDING at 1 for KMOPND.
void KMONDF(NonDataRun& R, Wqcm& CM, MethodSettings& S, NonDataFiles& N, RunFileUnits& U, FileFlagBlock& F,
            int32_t& NFILES, std::string& ERRMES) {
  NFILES = 0;
  int32_t recovery = 0, cmfsw = 0;
  WQREC(recovery, ERRMES);
  if (!is_error(ERRMES)) WQCMDF(cmfsw, ERRMES);
  if (!is_error(ERRMES)) WQBNF1("mmrli", N.MMRLI, ERRMES);
  if (!is_error(ERRMES)) WQBNF1("mmrlr", N.MMRLR, ERRMES);
  if (!is_error(ERRMES)) WQBNF1("mmrlch", N.MMRLCH, ERRMES);
  if (!is_error(ERRMES)) WQBNF1("mmrdr", N.MMRDR, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);

  // Units of every non-data file, taken whether or not the run uses them.
  for (int32_t* unit : {&U.equations, &U.display, &U.bcv, &U.cwk, &U.swk, &U.pwk, &U.solution, &U.dwk, &U.iwk,
                        &U.xac, &U.ewk, &U.rdt, &U.e2k, &U.pn_work, &U.en_work, &U.uwk, &U.subtotals_work,
                        &U.smd, &U.setup, &U.lu_read, &U.lu_new, &N.SPARE[0], &N.SPARE[1], &N.SPARE[2],
                        &N.SPARE[3]}) {
    WQUNIT("new", *unit, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
  }
  std::string suffix = blanks(20);
  int32_t suflen = 0;
  for (const char* code : {"eq", "bcv", "sln", "xac", "cwk", "ewk", "uwk", "swk", "pwk", "dwk", "iwk", "smd", "stp"}) {
    WQSUF(code, suffix, suflen, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
  }
  // The Command-file root: its name without a final ".cmf" (any case). The
  // names made from it take a suffix of 4 characters; in a folder whose full
  // name leaves no room for them the root comes from the name as given,
  // which names the same folder (the run never changes its folder).
  const std::string cmfnam = cmfsw != 0 ? trimmed(R.CMFNAM) : std::string();
  N.ROOT.clear();
  auto root_of = [&](const std::string& name, std::string& root) {
    root.clear();
    // A bare ".cmf" has no root. "Base.CMF" gives "Base", since only the tail is put in lower
    // case; "base.txt" gives an empty root, and then the Solution and Display files must be named
    // by statements.
    if (name.size() <= 4) return true;
    std::string tail = name.substr(name.size() - 4);
    KLTRCS(tail, "LOWER", ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
    if (tail == ".cmf") root = name.substr(0, name.size() - 4);
    return true;
  };
  if (!root_of(cmfnam, N.ROOT)) return;
  // A root of 125 characters or more has no room for a suffix within 128. The name as given
  // replaces it only if it yields a root too and that root is shorter.
  if (N.ROOT.size() + 4 > kNameLen && !R.CMFGIVEN.empty()) {
    std::string given;
    if (!root_of(trimmed(R.CMFGIVEN), given)) return;
    if (!given.empty() && given.size() < N.ROOT.size()) N.ROOT = given;
  }

  // Presets.
  for (std::string* name : {&N.EQFN, &N.BCVFN, &N.SLNFN, &N.SLCFN, &N.XACFN, &N.DSPF, &N.CWKFN, &N.SWKFN, &N.PWKFN,
                            &N.RDTFN, &N.DWKFN, &N.IWKFN, &N.EWKFN, &N.UWKFN, &N.E2KFN, &N.PNFN, &N.ENFN})
    name->clear();
  N.LEQFN = N.LDSPF = N.LSLNFN = 1;
  N.LBCVFN = 0;
  N.USOEBC = N.TMPBCV = N.SLC = N.XAC = N.PENDING = 0;
  N.MODEL = blanks(8);
  N.VERSION = 1;
  N.IDENT = blanks(60);

  // The method settings print the trace line of KMONDF themselves.
  settle_method_settings(R.DOSIM, CM, S, ERRMES);
  if (is_error(ERRMES)) return;

  Files f{R, S, N, U, F, NFILES, cmfsw != 0, &CM};
  if (R.DOEQ != 0 && R.EQCAP != 0) {
    if (f.cmf() ? !f.equations_names(ERRMES) : !f.equations_terminal(ERRMES)) return;
    // The EWK file is named after a new Equations file (and after the
    // Solution file when there is one).
    if (R.NEWEQ != 0) {
      if (N.EQFN.size() <= 4) return (void)internal("E-EWK length error", ERRMES);
      if (!f.with_suffix(N.EQFN.substr(0, N.EQFN.size() - 4), ".ewk", kNameLen, N.EWKFN, ERRMES,
                         Files::shorten("equations file =")))
        return;
    }
    N.LEQFN = N.EQFN.empty() ? 1 : static_cast<int32_t>(N.EQFN.size());
    N.LBCVFN = static_cast<int32_t>(N.BCVFN.size());
  }
  if (R.DOSIM != 0 && !f.solution_names(ERRMES)) return;
  // A run on existing Equations files gets no Display file name, and the empty DSPF makes
  // create_all skip the file.
  if (N.USOEBC == 0 && R.DISPLAY != 0 && !f.display_name(ERRMES)) return;
  if (!f.work_names(ERRMES)) return;

  // Nothing is created before every output is known to be no input and no
  // other output.
  if (!f.list_files(ERRMES)) return;
  KMFCLS(N.INPUTS, N.OUTPUTS, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  N.PENDING = 1;
  if (f.cmf()) return;
  f.create_all(ERRMES);
}

void KMOPND(const NonDataRun& R, const MethodSettings& S, NonDataFiles& N, RunFileUnits& U, FileFlagBlock& F,
            int32_t& NFILES, std::string& ERRMES) {
  // PENDING is 0 when KMONDF has created the files itself or stopped in a naming step, and then
  // nothing is left to do here.
  if (N.PENDING == 0) return;
  int32_t cmfsw = 0;
  WQCMDF(cmfsw, ERRMES);
  if (is_error(ERRMES)) return PERET("KMOPND");
  // R is const but Files holds a changeable reference, so it gets a copy. The create steps only
  // read R, so nothing is lost with it.
  NonDataRun run = R;
  // No statement store is passed, as the create steps read no statements. sln_open and dsp_open
  // start false, which fits: with a Command file the naming steps open neither file.
  Files f{run, S, N, U, F, NFILES, cmfsw != 0, nullptr};
  if (!f.create_all(ERRMES)) PERET("KMOPND");
}

}  // namespace novek
