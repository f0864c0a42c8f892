// Naming of the actual files of the logical data files, and the checks of
// actual names against each other, the Display file and the run's inputs.
#include "cmdfile/datafiles.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "cmdfile/access.h"
#include "files/units.h"
#include "runctl/answers.h"
#include "runctl/constants.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/names.h"
#include "runctl/runcontrol.h"
#include "runctl/text.h"
#include "runctl/textutil.h"

namespace novek {
namespace {

// Settles which actual file each logical data file uses in each of nine file sets, and opens,
// closes and removes those files during the run. Names are held in T.AFN and one-letter states in
// T.AFS, both by logical file and set; the row after the last logical file is for extra data.
// Naming fills in originals, then final updated files, then intermediate ones. After a check for
// clashes, open_data_files makes or tests the files. KMCOFL, KMOCUF and KMCDF work on them phase
// by phase, and KMCDFE tidies up after a fatal error.
constexpr int32_t kSets = 9;
constexpr size_t kNameLen = 128;

std::string& afn(Rxinc5& T, int32_t i, int32_t j) { return T.AFN(i, j, T.MMNFL); }
const std::string& afn(const Rxinc5& T, int32_t i, int32_t j) {
  // The cast only lets the read-only overload share the index rule of the other one; the result
  // goes back as a const reference, so nothing is written through it.
  return const_cast<Rxinc5&>(T).AFN(i, j, T.MMNFL);
}

// Writes one message of up to three pieces, whose %t places are filled from s1, s2 and s3 in turn.
// False means that ERRMES is set and the traceback already names NAME, so the caller has only to
// return.
bool say(std::string_view NAME, std::string_view p1, std::string_view p2, std::string_view p3, std::string_view s1,
         std::string_view s2, std::string_view s3, std::string& ERRMES) {
  WQTOG('t', 0, p1, p2, p3, s1, s2, s3, 0, 0, 0.0f, 0.0f, ERRMES);
  if (is_error(ERRMES)) {
    PERET(NAME);
    return false;
  }
  return true;
}

// Returns nothing, so the bool steps write "return raise(...), false": the comma sets the error
// first and then gives the result. PERET and internal_error are used in the same way.
void raise(std::string_view NAME, std::string_view text, std::string& ERRMES) {
  ERRMES = std::string(text);
  PERETM(NAME, ERRMES);
}


// Names equal by the run's case rule (trailing blanks ignored).
bool same_name(std::string_view a, std::string_view b, bool case_sensitive) {
  a = trim_right(a);
  b = trim_right(b);
  if (a.size() != b.size()) return false;
  if (case_sensitive) return a == b;
  // The lengths are equal here, so one index serves both names. The casts to unsigned char are
  // needed because tolower is undefined for a negative char, which a letter outside ASCII may
  // give.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

bool case_sensitive_names(std::string& ERRMES) {
  int32_t v = 0;
  WQBNF1("case-sensitive file names", v, ERRMES);
  return v != 0;
}

std::string trimmed(std::string_view s) { return std::string(trim_right(s)); }

constexpr std::string_view kName = "KMNMDF";

// A heading underlined by a blank and dashes as wide as the heading.
bool heading(std::string_view piece, std::string_view lname, size_t width, std::string& ERRMES) {
  if (!say(kName, piece, "\\x", "\\x", lname, " ", " ", ERRMES)) return false;
  // A width of 44 gives one blank and 43 dashes. Widths of 0 and 1 give no dashes, since the
  // unsigned subtraction would wrap round at 0.
  const std::string rule = " " + std::string(width > 1 ? width - 1 : 0, '-');
  return say(kName, "%t", "\\x", "\\x", rule, " ", " ", ERRMES);
}

// The state shared by the naming steps. Without a Command file (TERMINAL)
// the names are asked at the terminal; in recovery mode (RECOVERY) a bad
// answer is asked for again.
struct Naming {
  Naming(Rxinc5& t, DataFileRun& r, const MethodSettings& s, Wqcm& cm) : T(t), R(r), S(s), CM(cm) {}
  // These four are references, so a Naming, and the DataFileNaming state that holds one, must not
  // outlive the caller's objects. Changes made here, such as R.SUI being cleared, are seen by the
  // caller at once.
  Rxinc5& T;
  DataFileRun& R;
  const MethodSettings& S;
  Wqcm& CM;
  std::string root = blanks(256);  // the Command-file root, blank when there is none
  bool case_sensitive = true;
  bool terminal = false;
  bool recovery = false;

  // Settled by the first steps of the intermediate names.
  std::string suffix[kSets + 1];
  int32_t suflen = 0;
  bool text_in_use = false;
  std::vector<int32_t> named;  // rows with intermediate names, in order
  std::vector<int32_t> visited;  // files with a set-1 name, in order

  // The statement shown with the mark under its second character.
  bool show(int32_t K, std::string& ERRMES) {
    // A statement taken by CMGNCK has a negative start, so the sign is removed first: a start
    // stored as -120 means position 120, and the mark goes under 121.
    const int64_t start = CM.CMST(K) < 0 ? -static_cast<int64_t>(CM.CMST(K)) : CM.CMST(K);
    CMSEP("sm", K, start + 1, CM, ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
    return true;
  }

  // Word SKIP+1 of statement K.
  bool word(int32_t K, int32_t SKIP, std::string& W, std::string& ERRMES) {
    // An empty W makes CMGNWC hand over the whole word. With a preset length it would be cut, and
    // take_name could no longer see that a file name is too long.
    W.clear();
    int32_t next = 0;
    CMGNWC(W, K, 1, next, SKIP, CM, ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
    W = trimmed(W);
    return true;
  }

  // A name from statement K into the 128-character TARGET, "<cmf>"
  // replaced by the root.
  bool take_name(int32_t K, const std::string& W, std::string& TARGET, std::string& ERRMES) {
    // The length is tested on the word as written, before "<cmf>" is replaced: 128 characters pass
    // and 129 are refused with the statement shown.
    if (W.size() > kNameLen) {
      if (!show(K, ERRMES)) return false;
      if (!too_long(ERRMES)) return false;
      return raise(kName, "E-File name too long", ERRMES), false;
    }
    TARGET = W;
    TARGET.resize(kNameLen, ' ');
    // The second argument tells WQREPS whether there is a root: it is 0 when the run has no
    // Command file or the file's name does not end in ".cmf".
    WQREPS("cmf", is_blank(root) ? 0 : 1, root, TARGET, ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
    TARGET.resize(kNameLen, ' ');
    return true;
  }

  static bool too_long(std::string& ERRMES) {
    WQTO1("\\n \\%\\% A file name may have at most %i characters.", " ", static_cast<int32_t>(kNameLen), ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
    return true;
  }

  // The logical file named W, or an error after showing statement K.
  bool lookup(int32_t K, const std::string& W, int32_t& I, std::string& ERRMES) {
    int32_t found = 0;
    // Only rows 1 to NUMFL are searched, so a statement cannot reach the extra row by a logical
    // name; that row has phrases of its own, read through phrase_value.
    GICFD(W, static_cast<int32_t>(T.FLLNAM.extent()), T.FLLNAM.data(), 1, R.NUMFL, found, I, ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
    if (found != 0) return true;
    if (!show(K, ERRMES)) return false;
    if (!say(kName, "\\n \\%\\% Unknown logical file name '%t'.", "\\x", "\\x", W, " ", " ", ERRMES)) return false;
    return raise(kName, "E-Unknown logical file name", ERRMES), false;
  }

  // The value word VWN of the statement beginning with PHRASE, when there
  // is one (FOUND 1): W the word, K the statement.
  bool phrase_value(const std::string& phrase, int32_t vwn, int32_t& K, int32_t& found, std::string& W,
                    std::string& ERRMES) {
    int32_t ival = 0;
    float rval = 0.0f;
    K = found = 0;
    // CMPSC reads the value and checks the form but does not give the statement's number, which
    // take_name needs for its messages. So CMGNCK finds the number first, the statement is given
    // back by making its start positive, and CMPSC then takes it in the usual way. Without the
    // line that gives it back, CMPSC would no longer find it.
    CMGNCK(phrase, K, CM, ERRMES);
    if (!is_error(ERRMES) && K != 0) CM.CMST(K) = -CM.CMST(K);
    if (!is_error(ERRMES)) CMPSC(phrase, 'c', vwn, found, W, ival, rval, CM, ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
    return true;
  }

  std::string lname(int32_t i) const { return trimmed(T.FLLNAM(i)); }
  std::string typ(int32_t i) const { return trimmed(T.FLTYP(i)); }
  std::string who(int32_t i) const {
    // Row NUMFL+1 has no logical name of its own, so messages use a fixed text for it. The same
    // text is the key by which set2_name finds that row in its list of names.
    return i == R.NUMFL + 1 ? std::string("(extra data)") : lname(i);
  }

  // ---- answers at the terminal ----

  // One answer line (up to 256 characters, blank-padded).
  static bool answer(std::string& A, std::string& ERRMES) {
    A = blanks(256);
    WQINCS(A, ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
    return true;
  }

  // After a bad answer: true to ask again (recovery mode), else the error.
  static bool ask_again(std::string& ERRMES) {
    // Recovery mode is read again here because these helpers are static and have no Naming object.
    // Outside recovery mode a bad answer ends the run instead of repeating the question.
    int32_t rec = 0;
    WQREC(rec, ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
    if (rec == 0) return raise(kName, "E-Unexpected input in non-recovery mode", ERRMES), false;
    if (!say(kName, " Please enter your answer again.", "\\x", "\\x", " ", " ", " ", ERRMES)) return false;
    return true;
  }

  // After a file that could not be opened or named: true when the user
  // wants to give another name, else FAIL (the non-recovery error comes
  // from the question itself).
  static bool other_name(std::string_view FAIL, std::string& ERRMES) {
    int32_t yes = 0;
    WQDFNM(yes, ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
    if (yes == 0) return raise(kName, FAIL, ERRMES), false;
    return true;
  }

  // A full file name asked as the prompting opener asks it, into the
  // 128-character TARGET; FAIL when the user gives up.
  static bool ask_file(std::string& TARGET, std::string_view FAIL, std::string& ERRMES) {
    for (;;) {
      if (!say(kName, "\\n Input the full name (INCLUDING suffix) of this file.", "\\x", "\\x", " ", " ", " ",
               ERRMES))
        return false;
      std::string a;
      if (!answer(a, ERRMES)) return false;
      const std::string name = trimmed(a);
      // The raw answer is tested, not the trimmed one. An empty answer is all blanks and so is
      // refused here too, which means that a name returned by this routine is never blank.
      if (a[0] == ' ') {
        if (!say(kName, " Filenames should not begin with a blank character.", "\\x", "\\x", " ", " ", " ", ERRMES))
          return false;
      } else if (name.size() > kNameLen) {
        if (!too_long(ERRMES)) return false;
      } else {
        TARGET = name;
        TARGET.resize(kNameLen, ' ');
        return true;
      }
      // Both kinds of bad answer end up here, so each one costs the user the question whether to
      // give another name; a "no" ends the loop with FAIL.
      if (!other_name(FAIL, ERRMES)) return false;
    }
  }

  // The name of original or new file I, with its heading when HEAD.
  bool ask_set1(int32_t i, bool head, std::string& ERRMES) {
    const bool old = typ(i) == "old";
    // The added widths are the fixed part of each heading with its leading blank and both quotes,
    // 40 for an original and 35 for a new file. For the name "sets" the original heading is 44
    // wide, so a reworded heading needs a new number.
    if (head && !heading(old ? "\\n ORIGINAL DATA FILE WITH LOGICAL NAME '%t'" : "\\n NEW DATA FILE WITH LOGICAL NAME '%t'",
                         lname(i), lname(i).size() + (old ? 40 : 35), ERRMES))
      return false;
    std::string& target = afn(T, i, 1);
    // A Header Array file, or a text file with a positive FLRLS, has to be a real file, so its
    // question does not accept an empty answer. Only the other text files go on to the loop below,
    // where a blank name stands for the terminal.
    if (T.FLFM(i) == 'h' || T.FLRLS(i) > 0) return ask_file(target, "E-Unable to open original data file", ERRMES);
    // Any other text file may be the terminal.
    for (;;) {
      if (!say(kName, " Please input the full name %s", "(including suffix) of this file, or", "\\x", "", " ", " ",
               ERRMES) ||
          !say(kName, "  enter a carriage-return to make this the terminal.", "\\x", "\\x", " ", " ", " ", ERRMES))
        return false;
      std::string a;
      if (!answer(a, ERRMES)) return false;
      std::string name = trimmed(a);
      // Leading blanks are dropped here rather than refused. For an empty name the search gives
      // npos, which min brings down to size 0, so erase has nothing to remove. The name stays
      // blank, and set1 reads that as the terminal.
      name.erase(0, std::min(name.find_first_not_of(' '), name.size()));
      if (name.size() <= kNameLen) {
        target = name;
        target.resize(kNameLen, ' ');
        return true;
      }
      if (!too_long(ERRMES) || !ask_again(ERRMES)) return false;
    }
  }

  // The stem of the intermediate files of row I; DEFLT offered for an empty
  // answer when not empty.
  bool ask_stem(int32_t i, const std::string& deflt, std::string& stem, std::string& ERRMES) {
    for (;;) {
      if (!say(kName, "\\n Name of file to use for intermediate updated versions", "\\x", "\\x", " ", " ", " ",
               ERRMES))
        return false;
      if (i == R.NUMFL + 1) {
        if (!say(kName, "   of extra data. (No suffix is necessary.)", "\\x", "\\x", " ", " ", " ", ERRMES)) return false;
      } else if (!say(kName, "   of data file with logical name '%t'.", "\\x", "\\x", lname(i), " ", " ", ERRMES)) {
        return false;
      }
      if (!deflt.empty() &&
          (!say(kName, " Enter carriage-return to use the name:", "\\x", "\\x", " ", " ", " ", ERRMES) ||
           !say(kName, "   '%t'", "\\x", "\\x", deflt, " ", " ", ERRMES)))
        return false;
      std::string a;
      if (!answer(a, ERRMES)) return false;
      // An empty answer counts as consent only when a default was offered. Without one it falls
      // through to the message about the first character, because its first character is a blank.
      if (is_blank(a) && !deflt.empty()) {
        stem = deflt;
        return true;
      }
      if (a[0] != ' ') {
        // Room is kept for the suffix.
        stem = trimmed(a.substr(0, kNameLen - 4));
        return true;
      }
      if (!say(kName, "\\n The first character of your answer cannot %s", "\\x", "\\x", "be part of a file name.", " ",
               " ", ERRMES) ||
          !ask_again(ERRMES))
        return false;
    }
  }

  // Two files of different logical files given one name: without a
  // Command file in recovery mode the name is asked again (AGAIN), else
  // the error FAIL. WHAT begins the first message, SAME the second.
  bool different(std::string_view what, std::string_view same, std::string_view same2, const std::string& name,
                 const std::string& earlier, const std::string& current, std::string_view FAIL, bool& AGAIN,
                 std::string& ERRMES) {
    AGAIN = false;
    if (!say(kName, what, "\\n  be different for different logical files.", "\\x", "updated data files must", " ", " ",
             ERRMES))
      return false;
    if (!say(kName, same, same2, " and '%t'.", name, earlier, current, ERRMES))
      return false;
    // A true result from this routine always comes with AGAIN set, so callers leave their search
    // and ask again. On every other path the result is false with an error in ERRMES, which also
    // keeps their loops from running on when there is no terminal.
    if (terminal && recovery) {
      AGAIN = true;
      return say(kName, " Please enter your answer again.", "\\x", "\\x", " ", " ", " ", ERRMES);
    }
    if (!say(kName, " Please re-run the program and choose %s", "\\x", "\\x", "different names for one of these.", " ",
             " ", ERRMES))
      return false;
    return raise(kName, FAIL, ERRMES), false;
  }

  bool set1(std::string& ERRMES);
  bool set1_statements(std::string& ERRMES);
  bool conflict(int32_t i, std::string& ERRMES);
  bool set2(std::string& FINAME, std::string& ERRMES);
  bool set2_name(int32_t slot, std::string& TARGET, std::string& ERRMES);
  bool sets3to9(std::string& ERRMES);
  bool row_names(int32_t i, std::string& ERRMES);

  // The set-2 names used so far, with the logical name of their slot.
  std::vector<std::pair<std::string, std::string>> used;
};

// The "not named" error: the first message names what, the second shows
// the statement form FORM (with %t for the logical name).
bool not_named(std::string_view what1, std::string_view what2, std::string_view s1, std::string_view form,
               std::string_view lname, std::string_view fail, std::string& ERRMES) {
  if (!say(kName, what1, what2, "\\x", s1, " ", " ", ERRMES)) return false;
  // FORM may hold a %t of its own. It is placed in the message before that is written, so the
  // logical name passed below fills it and the user sees a statement ready to copy.
  const std::string line = "\\n  \"" + std::string(form) + "\"";
  if (!say(kName, " (Put a statement of the form", line, "\\n in your Command file.)", lname, " ", " ", ERRMES))
    return false;
  return raise(kName, fail, ERRMES), false;
}

bool Naming::set1_statements(std::string& ERRMES) {
  for (;;) {
    int32_t k = 0;
    // Each call takes one more statement whose first word is "file", so the loop ends when none is
    // left untaken. "updated file" and "intermediate file" begin with other words and stay for
    // set2 and sets3to9.
    CMGNCK("file", k, CM, ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
    if (k == 0) return true;
    std::string w, name;
    int32_t i = 0;
    if (!word(k, 1, w, ERRMES) || !lookup(k, w, i, ERRMES)) return false;
    // A name already present means a second statement for the same file. This works only because
    // start_naming blanks the whole table before any statement is read.
    if (!is_blank(afn(T, i, 1))) {
      if (!show(k, ERRMES)) return false;
      if (!say(kName, "\\n \\%\\% Name of original version of file '%t'",
               "\\n  has been specified twice on the Command file.", "\\x", lname(i), " ", " ", ERRMES))
        return false;
      return raise(kName, "E-Original file name specified twice", ERRMES), false;
    }
    // Skipping three words of "file NAME = actual ;" leaves the fourth, the actual name.
    if (!word(k, 3, name, ERRMES) || !take_name(k, name, afn(T, i, 1), ERRMES)) return false;
    if (typ(i) == "wuv") {
      if (!say(kName, "\\n \\%\\% For information only. Logical file '%t'", " is only to hold updated", "\\x",
               lname(i), " ", " ", ERRMES))
        return false;
      if (!say(kName, " values.  Thus a statement of the form", "\\n  \"file %t = ... ;\"", "\\n is not needed %s.",
               lname(i), "in your Command file", " ", ERRMES))
        return false;
      afn(T, i, 1) = blanks(kNameLen);
    }
  }
}

// The set-1 name of file I against every earlier file of the other type.
bool Naming::conflict(int32_t i, std::string& ERRMES) {
  for (const int32_t j : visited) {
    if (j >= i || typ(j) == typ(i) || !same_name(afn(T, j, 1), afn(T, i, 1), case_sensitive)) continue;
    if (!say(kName, "\\n \\%\\% The same name has been given for files with", "\\n  logical names '%t' and '%t'.", "\\x",
             lname(i), lname(j), " ", ERRMES))
      return false;
    if (!say(kName, " You must change one of these since one is for\\n%s", "\\x", "\\x",
             "  an existing file and the other for a new file.", " ", " ", ERRMES))
      return false;
    return raise(kName, "E-File name conflict", ERRMES), false;
  }
  return true;
}

bool Naming::set1(std::string& ERRMES) {
  if (!terminal && !set1_statements(ERRMES)) return false;
  for (int32_t i = 1; i <= R.NUMFL; ++i) {
    // A file takes part in set 1 only if it is in use, and not when it merely receives updated
    // values or is new in a run that writes no new files. open_data_files applies the same
    // conditions, so the two must change together.
    if (T.FLSM(i) == 0 || typ(i) == "wuv" || (typ(i) == "new" && R.DOWR == 0)) continue;
    if (typ(i) != "old" && typ(i) != "new") return internal_error(kName, "E-Unexpected FLTYP", ERRMES), false;
    if (T.FLSTAT(i) != 'a') {
      // A file whose status is not 'a' brings its actual name with it. That name goes into the
      // table whatever was there, so it also replaces one read from a "file" statement.
      afn(T, i, 1) = trimmed(T.FLANAM(i));
      afn(T, i, 1).resize(kNameLen, ' ');
    } else if (terminal) {
      if (!ask_set1(i, true, ERRMES)) return false;
      if (is_blank(afn(T, i, 1))) continue;  // the terminal
    } else if (is_blank(afn(T, i, 1))) {
      return not_named("\\n \\%\\% No name has been given to ", "data file with logical name '%t'.", lname(i),
                       "file %t = <file_name> ;", lname(i), "E-One data file not named", ERRMES);
    }
    // The check comes before the push, so visited holds names that have already passed. A file
    // left to the terminal has skipped both steps and is never compared.
    if (!conflict(i, ERRMES)) return false;
    visited.push_back(i);
  }
  return true;
}

// The set-2 name of SLOT (a logical file, NUMFL+1 the extra row, NUMFL+2
// the formula-initial file) into TARGET: asked at the terminal and, but for
// the formula-initial file, compared with the earlier slots' names.
bool Naming::set2_name(int32_t slot, std::string& TARGET, std::string& ERRMES) {
  const std::string whom = slot <= R.NUMFL + 1 ? who(slot) : std::string("(formula initial data)");
  for (;;) {
    if (terminal && !ask_file(TARGET, "E-Unable to open updated data file", ERRMES)) return false;
    // The formula-initial file is not compared here and never enters the list. Its name is held
    // outside the table, and KMDFLS adds it to the outputs, so KMFCLS still compares it.
    if (slot == R.NUMFL + 2) return true;
    bool again = false;
    for (const auto& [earlier, ewho] : used) {
      // The slot's own earlier entry is passed over. It exists when open_data_files asks for the
      // name again after a failed open, and the same name may then be repeated.
      if (ewho == whom || !same_name(earlier, TARGET, case_sensitive)) continue;
      if (!different("\\n \\%\\% Names for %s", " But you have used the same name ", "'%t'\\n  for logical files '%t'",
                     trimmed(TARGET), ewho, whom,
                     "E-Update file name problem", again, ERRMES))
        return false;
      break;
    }
    if (again) continue;
    // A name given again replaces the slot's old entry. A second entry would leave the abandoned
    // name in the list and refuse it to other files.
    auto at = std::find_if(used.begin(), used.end(), [&](const auto& u) { return u.second == whom; });
    if (at == used.end()) used.emplace_back(TARGET, whom);
    else at->first = TARGET;
    return true;
  }
}

bool Naming::set2(std::string& FINAME, std::string& ERRMES) {
  for (; !terminal;) {
    int32_t k = 0;
    CMGNCK("updated file", k, CM, ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
    if (k == 0) break;
    std::string w, name;
    int32_t i = 0, next = 0;
    if (!word(k, 2, w, ERRMES) || !lookup(k, w, i, ERRMES)) return false;
    if (typ(i) == "new") {
      if (!show(k, ERRMES)) return false;
      if (!say(kName, "\\n \\%\\% Logical file '%t' is a NEW file so must not",
               "\\n  produce updated version of it.", "\\x", lname(i), " ", " ", ERRMES))
        return false;
      return raise(kName, "E-Do not update NEW file ", ERRMES), false;
    }
    // The name is left blank again below when nothing of the file is updated, so this test finds a
    // repeat only for files that really are updated.
    if (!is_blank(afn(T, i, 2))) {
      if (!show(k, ERRMES)) return false;
      if (!say(kName, "\\n \\%\\% Name of updated version of file '%t'",
               "\\n  has been specified twice on the Command file.", "\\x", lname(i), " ", " ", ERRMES))
        return false;
      return raise(kName, "E-Updated file name specified twice", ERRMES), false;
    }
    // Unlike "file", this statement is checked word by word: the fourth word must be "=", then
    // comes the name, then ";". The variable next can be both the start and the result of one call
    // because the start is passed by value.
    CMEXWD("=", 1, next, 3, k, CM, ERRMES);
    if (!is_error(ERRMES)) CMGNWC(name, k, next, next, 0, CM, ERRMES);
    if (!is_error(ERRMES)) CMEXWD(";", next, next, 0, k, CM, ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
    if (!take_name(k, trimmed(name), afn(T, i, 2), ERRMES)) return false;
    if (!is_updated(T, i)) {
      if (!say(kName, "\\n \\%\\% For information only. Nothing read from logical file",
               " '%t' is\\n  updated so an updated version of %s.", "\\x", lname(i), "this file will not be produced",
               " ", ERRMES))
        return false;
      if (!say(kName, " [Thus a statement of the form", "\\n  \"updated file %t = ... ;\"", "\\n is not needed %s.]",
               lname(i), "in your Command file", " ", ERRMES))
        return false;
      afn(T, i, 2) = blanks(kNameLen);
    }
  }
  if (R.FINDAT == 0) R.SUI = 0;

  for (int32_t i = 1; i <= R.NUMFL; ++i) {
    if (!is_updated(T, i)) continue;
    if (!heading("\\n UPDATED VERSION OF DATA FILE WITH LOGICAL NAME '%t'", lname(i), lname(i).size() + 50, ERRMES))
      return false;
    // Without a terminal the name must have come from the statements above. At the terminal the
    // blank is expected, and set2_name asks for it.
    if (!terminal && is_blank(afn(T, i, 2)))
      return not_named("\\n \\%\\% No name has been given to ", "updated data file with logical name '%t'.", lname(i),
                       "updated file %t = <file_name> ;", lname(i), "E-One updated data file not named", ERRMES);
    if (!set2_name(i, afn(T, i, 2), ERRMES)) return false;
  }
  if (R.TRMDAT != 0) {
    const int32_t x = R.NUMFL + 1;
    // The extra row must fit in the table before its FLUDST entry is read: with NUMFL equal to
    // MMNFL there is no such row and the run stops here.
    TSTLEI(x, T.MMNFL, "E 1 110", ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
    const bool updated = T.FLUDST(x) == 'y';
    if (updated && !say(kName, "\\n FILE TO CONTAIN UPDATED VERSIONS OF DATA\\n%s", "\\x", "\\x",
                        "  READ INITIALLY FROM THE TERMINAL", " ", " ", ERRMES))
      return false;
    int32_t found = 0;
    if (!terminal) {
      int32_t k = 0;
      std::string name;
      if (!phrase_value("updated terminal data =", 5, k, found, name, ERRMES)) return false;
      if (found != 0 && !take_name(k, trimmed(name), afn(T, x, 2), ERRMES)) return false;
    }
    const std::string form = "updated terminal data = <file_name> ;";
    if (!terminal && updated && found == 0)
      return not_named("\\n \\%\\% No name has been given to the ", "file to hold updated versions of\\n%s.",
                       "   data read initially from the terminal.", form, " ", "E-Updated terminal data file not named",
                       ERRMES);
    if (!updated && found != 0) {
      if (!say(kName, "\\n \\%\\% For information only. Nothing read from the terminal",
               " is updated\\n  so an updated version of %s.", "\\x", "terminal data will not be produced", " ", " ",
               ERRMES))
        return false;
      if (!say(kName, " [Thus a statement of the form", "\\n  \"" + form + "\"", "\\n %s.]",
               "is not needed in your Command file", " ", " ", ERRMES))
        return false;
      afn(T, x, 2) = blanks(kNameLen);
    }
    if (updated && !set2_name(x, afn(T, x, 2), ERRMES)) return false;
  }
  if (R.SUI != 0) {
    if (!say(kName, "\\n FILE TO CONTAIN UPDATED VERSIONS OF DATA\\n%s", "\\x", "\\x",
             "  SET INITIALLY VIA FORMULA(INITIAL)s", " ", " ", ERRMES))
      return false;
    // This file has no row in T.AFN: its name goes to the caller's FINAME, and slot NUMFL+2 only
    // tells set2_name which texts and rules to use.
    if (terminal) return set2_name(R.NUMFL + 2, FINAME, ERRMES);
    int32_t found = 0, k = 0;
    std::string name;
    if (!phrase_value("updated formula initial data =", 6, k, found, name, ERRMES)) return false;
    if (found == 0)
      return not_named("\\n \\%\\% No name has been given to the ", "file to hold updated versions of\\n%s.",
                       "   data set initially via FORMULA(INITIAL)s. ", "updated formula initial data = <file_name> ;",
                       " ", "E-Updated formula initial data file not named", ERRMES);
    if (!take_name(k, trimmed(name), FINAME, ERRMES)) return false;
  }
  return true;
}

bool Naming::sets3to9(std::string& ERRMES) {
  for (; !terminal;) {
    int32_t k = 0;
    CMGNCK("intermediate file", k, CM, ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
    if (k == 0) break;
    std::string w, stem;
    int32_t i = 0;
    if (!word(k, 2, w, ERRMES) || !lookup(k, w, i, ERRMES)) return false;
    if (!is_blank(afn(T, i, 3))) {
      if (!show(k, ERRMES)) return false;
      if (!say(kName, "\\n \\%\\% Name of intermediate version of file '%t'",
               "\\n  has been specified twice on the Command file.", "\\x", lname(i), " ", " ", ERRMES))
        return false;
      return raise(kName, "E-Intermediate file name specified twice", ERRMES), false;
    }
    // Set 3 holds the bare stem for the moment. row_names picks it up from there and then
    // overwrites sets 3 to 9 with the stem and each set's suffix.
    if (!word(k, 4, stem, ERRMES) || !take_name(k, stem, afn(T, i, 3), ERRMES)) return false;
  }

  for (int32_t j = 3; j <= kSets; ++j) {
    suffix[j] = blanks(20);
    int32_t len = 0;
    WQSUF("ud" + std::to_string(j), suffix[j], len, ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
    suffix[j].resize(static_cast<size_t>(len));
    if (j == 3) suflen = len;
    // One length must hold for all seven suffixes, because suflen alone decides how much is cut
    // from an updated name to get the default stem and how much room a long stem must leave.
    if (len != suflen) return raise(kName, "E-Suffix lengths not equal", ERRMES), false;
  }

  text_in_use = text_file_in_use(T, R.NUMFL);
  const bool gragg = trim_right(S.METHOD) == "gragg";
  // The extra row needs a possible source of extra data and a run that must carry it between
  // files. With EXTIF 1 and no terminal, formula-initial or text data, NPASS 1, MSTSL[0] 1 and a
  // METHOD other than gragg, it is left out; MSTSL[0] 2 brings it in.
  const bool extra = (R.EXTIF != 0 || text_in_use) &&
                     (S.NPASS >= 2 || R.TRMDAT != 0 || R.SUI != 0 || text_in_use || (gragg && R.UCS != 0) ||
                      S.MSTSL[0] > 1);
  if (extra) {
    TSTLEI(R.NUMFL + 1, T.MMNFL, "E 1 430", ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
  }
  const int32_t last = extra ? R.NUMFL + 1 : R.NUMFL;
  for (int32_t i = 1; i <= last; ++i)
    if (!row_names(i, ERRMES)) return false;
  return true;
}

// The names of sets 3 to 9 of row I (the extra row when I is NUMFL+1), or
// sets 8 and 9 as the original file when nothing of it is updated.
bool Naming::row_names(int32_t i, std::string& ERRMES) {
  const bool xrow = i == R.NUMFL + 1;
  const bool one_step = S.NPASS == 1 && S.MSTSL[0] == 1;
  std::string stem;
  if (!xrow) {
    if (T.FLSM(i) == 0 || (typ(i) != "old" && typ(i) != "wuv") || T.FLFM(i) != 'h' || one_step) return true;
    if (!is_updated(T, i)) {
      // Starting from existing Equations files, name_all leaves out set 1, so there is no original
      // name to start the later subintervals from. The run is refused before the blank name could
      // be copied into sets 8 and 9.
      if ((S.NSUBIN > 1 || S.AUTACC != 0) && R.USOEBC != 0) {
        if (!say(kName, "\\n \\%\\% Nothing on data file with logical name '%t' is %s.",
                 "\\n Consequently, at present you cannot carry out this", "\\x", lname(i), "updated", " ", ERRMES))
          return false;
        if (!say(kName, "  simulation starting from existing Equations and BCV files.",
                 "\\n Please re-run this starting from the original data\\n%s", "\\x",
                 "  files (rather than from the Equations/BCV files).", " ", " ", ERRMES))
          return false;
        return raise(kName, "E-Must start from original data", ERRMES), false;
      }
      // A file that is not updated has the same data in each subinterval, so both sets are the
      // original itself. KMDFLS knows this case by the equal names, and KMCDFE by the file not
      // being updated, so that the original is not treated as an intermediate file.
      afn(T, i, 8) = afn(T, i, 1);
      afn(T, i, 9) = afn(T, i, 1);
      return true;
    }
    if (!terminal) stem = trimmed(afn(T, i, 3));
  } else if (!terminal) {
    int32_t found = 0, k = 0;
    std::string w;
    if (!phrase_value("intermediate extra data =", 5, k, found, w, ERRMES)) return false;
    if (found != 0) {
      std::string s;
      if (!take_name(k, trimmed(w), s, ERRMES)) return false;
      stem = trimmed(s);
    }
  }

  // The default: the final updated file's name without its suffix.
  std::string deflt;
  // When EXTIF is the only reason for the extra row, there is no updated file behind it to lend
  // its name, so no default is formed.
  const bool extif_only = xrow && R.TRMDAT == 0 && R.SUI == 0 && !text_in_use;
  if (R.DOUD != 0 && !extif_only) {
    std::string source;
    if (!xrow || R.TRMDAT != 0 || R.SUI != 0) {
      source = trimmed(afn(T, i, 2));
    } else {
      for (int32_t t = 1; t <= R.NUMFL; ++t) {
        if (T.FLSM(t) != 0 && T.FLFM(t) == 't' && (typ(t) == "old" || typ(t) == "wuv")) {
          source = trimmed(afn(T, t, 2));
          break;
        }
      }
    }
    // The last suflen characters are cut whatever they are: with suflen 4, "upd.har" gives "upd".
    // A name no longer than the suffix gives no default, so the stem cannot become empty in this
    // way.
    if (source.size() > static_cast<size_t>(suflen)) deflt = source.substr(0, source.size() - static_cast<size_t>(suflen));
  }

  for (;;) {
    if (terminal) {
      if (!ask_stem(i, deflt, stem, ERRMES)) return false;
    } else if (stem.empty()) {
      stem = deflt;
      if (stem.empty()) {
        // Without a default the stem is made from the row number; the
        // process number keeps two runs in one directory apart.
        std::string digits = std::to_string(i);
        if (digits.size() > 4) return internal_error(kName, "E-LCHINT too large", ERRMES), false;
        // Row 12 in process 4321 gives "WQX12_4321": three letters, two digits, then the process
        // number. Four digits are the most that still leave a letter in front.
        stem = std::string("WQXXX").substr(0, 5 - digits.size()) + digits + "_" + std::to_string(::getpid());
      }
    }
    if (stem.empty()) return internal_error(kName, "E-first character cannot be part of file name", ERRMES), false;
    // With suffixes of 4 characters a stem of 126 is cut to 124. The comparison with other rows
    // comes after the cut, so two long stems that become equal are still found.
    if (stem.size() + static_cast<size_t>(suflen) > kNameLen) stem.resize(kNameLen - static_cast<size_t>(suflen));
    for (int32_t j = 3; j <= kSets; ++j) {
      afn(T, i, j) = stem + suffix[j];
      afn(T, i, j).resize(kNameLen, ' ');
    }
    bool again = false;
    for (const int32_t e : named) {
      // Comparing set 4 is enough: each set has one suffix for all rows, so two rows agree in one
      // set exactly when their stems agree. A row whose names are being given again is not
      // compared with itself.
      if (e == i || !same_name(afn(T, e, 4), afn(T, i, 4), case_sensitive)) continue;
      if (!different("\\n \\%\\% Names excluding suffix for %s", " But you have used the same name excluding ",
                     "suffix '%t'\\n  for logical files '%t'", stem, who(e), who(i), "E-Intermediate file name problem",
                     again, ERRMES))
        return false;
      break;
    }
    if (again) continue;
    if (std::find(named.begin(), named.end(), i) == named.end()) named.push_back(i);
    return true;
  }
}

// The state of the naming of one run: names blanked, the Command-file root
// formed (the name without a final ".cmf", any case).
bool start_naming(Naming& n, const std::string& CMFNAM, std::string& FINAME, std::string& ERRMES) {
  n.case_sensitive = case_sensitive_names(ERRMES);
  int32_t cmf_used = 0, rec = 0;
  if (!is_error(ERRMES)) WQCMDF(cmf_used, ERRMES);
  if (!is_error(ERRMES)) WQREC(rec, ERRMES);
  if (is_error(ERRMES)) return PERET(kName), false;
  n.terminal = cmf_used == 0;
  n.recovery = rec != 0;
  // The bounds are tested before the table is touched, and the product is formed in 64 bits so
  // that a large MMNFL cannot overflow it.
  if (n.R.NUMFL < 0 || n.R.NUMFL > n.T.MMNFL || static_cast<int64_t>(n.T.MMNFL) * kSets > n.T.AFN.extent())
    return internal_error(kName, "E-NUMFL problem", ERRMES), false;
  const std::string cmf = n.terminal ? std::string() : trimmed(CMFNAM);
  // "Run1.CMF" gives the root "Run1"; "run1.txt" leaves the root blank, and so does a file called
  // just ".cmf", because something must remain before the suffix.
  if (cmf.size() > 4 && same_name(cmf.substr(cmf.size() - 4), ".cmf", false)) n.root = cmf.substr(0, cmf.size() - 4);
  for (auto& name : n.T.AFN.v) name = blanks(kNameLen);
  FINAME = blanks(kNameLen);
  if (n.R.FINDAT == 0) n.R.SUI = 0;
  return true;
}

bool name_all(Naming& n, std::string& FINAME, std::string& ERRMES) {
  const DataFileRun& R = n.R;
  if (R.NUMFL == 0 && R.EXTIF == 0) return true;
  // The order matters. row_names copies the originals' names for files that are not updated and
  // takes its default stems from the final updated names, so sets 1 and 2 must be complete before
  // sets 3 to 9.
  if (R.USOEBC == 0 && !n.set1(ERRMES)) return false;
  if (R.UPDCAP != 0 && R.DOUD != 0 && !n.set2(FINAME, ERRMES)) return false;
  if (R.UPDCAP != 0 && R.DOSIM != 0 && !n.sets3to9(ERRMES)) return false;
  return true;
}

// A full path for comparison: absolute and lexically normal.
std::string full_path(const std::string& name) {
  // The overload with an error code does not throw; if the current directory cannot be had, the
  // name is compared as given. Normalising works on the text alone, so "a/../b.har" and "b.har"
  // agree, but links are not followed.
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(std::filesystem::path(name), ec);
  if (ec) p = std::filesystem::path(name);
  return p.lexically_normal().string();
}

}  // namespace

void KMIAFS(int32_t MMNFL, Store<char>& AFS, std::string& ERRMES) {
  (void)ERRMES;
  const int64_t n = static_cast<int64_t>(MMNFL) * kSets;
  // The letter is 'n' for a file that is not there or not in use, 'r' open for reading, 'w' open
  // for writing, and 'k' or 'd' for a closed file. KMCDFE reads these letters to decide what to
  // remove, so each open and close has to keep them current.
  for (int64_t k = 1; k <= n && k <= AFS.extent(); ++k) AFS(k) = 'n';
}

void KMCFN(int32_t MMNFL, const Store<std::string>& AFN, int32_t LFNO, int32_t FSNO, std::string& ERRMES) {
  if (LFNO < 1 || LFNO > MMNFL || static_cast<int64_t>(MMNFL) * kSets > AFN.extent())
    return internal_error("KMCFN", "E-ARG1 problem", ERRMES);
  if (FSNO < 1 || FSNO > kSets) return internal_error("KMCFN", "E-ARG2 problem", ERRMES);
  // The table runs over the files first and then over the sets, counted from 0 here: with MMNFL
  // 10, file 3 of set 2 is at 2 + 10 * 1 = 12.
  const std::string& name = AFN.v[static_cast<size_t>((LFNO - 1) + static_cast<int64_t>(MMNFL) * (FSNO - 1))];
  if (!is_blank(name)) return;
  WQTOG('t', 0, "\\n [AFN(%i,%i) is blank.]", "\\x", "\\x", " ", " ", " ", LFNO, FSNO, 0.0f, 0.0f, ERRMES);
  if (is_error(ERRMES)) return PERET("KMCFN");
  internal_error("KMCFN", "E-AFN problem", ERRMES);
}

bool is_updated(const Rxinc5& T, int32_t I) {
  const std::string_view typ = trim_right(T.FLTYP(I));
  // A file of type "wuv" counts as updated whatever its FLUDST letter says, while an "old" one
  // needs the letter 'y'. A file with FLSM 0 never does.
  return T.FLSM(I) != 0 && (typ == "old" || typ == "wuv") && (T.FLUDST(I) == 'y' || typ == "wuv");
}

bool text_file_in_use(const Rxinc5& T, int32_t NUMFL) {
  for (int32_t i = 1; i <= NUMFL; ++i) {
    const std::string_view typ = trim_right(T.FLTYP(i));
    if (T.FLSM(i) != 0 && T.FLFM(i) == 't' && (typ == "old" || typ == "wuv")) return true;
  }
  return false;
}

void KMNTDS(int32_t MMNFL, int32_t NUMFL, const Rxinc5& T, int32_t DSPFLG, const std::string& DSPF, int32_t LDSPF,
            std::string& ERRMES) {
  if (DSPFLG == 0) return;
  const bool cs = case_sensitive_names(ERRMES);
  // All rows are searched, not just the first NUMFL, so that names in the extra rows are compared
  // too. Names in set 1 of those rows, or in any row beyond NUMFL+2, are not expected, and a match
  // there is an internal error.
  for (int32_t i = 1; i <= MMNFL; ++i) {
    for (int32_t j = 1; j <= kSets; ++j) {
      const std::string& name = afn(T, i, j);
      if (is_blank(name)) continue;
      if (LDSPF < 1 || static_cast<size_t>(LDSPF) > DSPF.size())
        return internal_error("KMNTDS", "E-FLEN/LDSPF problem", ERRMES);
      if (!same_name(name, std::string_view(DSPF).substr(0, static_cast<size_t>(LDSPF)), cs)) continue;
      if (i <= NUMFL) {
        const char* kind = j == 1 ? (trim_right(T.FLTYP(i)) == "new" ? "output" : "original")
                           : j == 2 ? "updated"
                                    : "intermediate";
        if (!say("KMNTDS", "\\n \\%\\% The name of the %t file with logical name '%t'", "\\x", "\\x", kind,
                 trimmed(T.FLLNAM(i)), " ", ERRMES))
          return;
      } else if (i <= NUMFL + 2) {
        if (j == 1) return internal_error("KMNTDS", "E-Unexpected FSNO", ERRMES);
        const char* kind = j == 2 ? "updated terminal or formula initial" : "intermediate extra";
        if (!say("KMNTDS", "\\n \\%\\% The name of the %t file", "\\x", "\\x", kind, " ", " ", ERRMES)) return;
      } else {
        return internal_error("KMNTDS", "E-Unexpected LFNO", ERRMES);
      }
      if (!say("KMNTDS", "  must be different from the name \\b'%t'\\b of the Display file.",
               " You must change one of these names and rerun this.", "\\x", trimmed(DSPF), " ", " ", ERRMES))
        return;
      return raise("KMNTDS", "E-Display file is same as for another file", ERRMES);
    }
  }
}

void KMNMDF(Rxinc5& T, DataFileRun& R, const MethodSettings& S, Wqcm& CM, const std::string& CMFNAM,
            std::string& FINAME, std::string& ERRMES) {
  Naming n(T, R, S, CM);
  // Only the names are settled here: no file is made, and no name is checked against the run's
  // other files. name_data_files adds that check.
  if (start_naming(n, CMFNAM, FINAME, ERRMES)) name_all(n, FINAME, ERRMES);
}

void KMDFLS(const Rxinc5& T, int32_t NUMFL, const std::string& FINAME, std::vector<RunFile>& INPUTS,
            std::vector<RunFile>& OUTPUTS) {
  const int32_t rows = std::min(NUMFL + 1, T.MMNFL);
  for (int32_t i = 1; i <= rows; ++i) {
    const std::string who =
        i <= NUMFL ? "data file with logical name '" + trimmed(T.FLLNAM(i)) + "'" : std::string("extra data file");
    for (int32_t j = 1; j <= kSets; ++j) {
      const std::string name = trimmed(afn(T, i, j));
      if (name.empty()) continue;
      // Sets 8 and 9 holding the original's own name are not files that the run writes. Listed as
      // outputs they would clash with their own input and stop every run with a file that is not
      // updated; so for an "old" file they are left out and only set 1 is listed.
      const bool original = j == 1 || ((j == 8 || j == 9) && name == trimmed(afn(T, i, 1)));
      if (original && i <= NUMFL && trim_right(T.FLTYP(i)) == "old") {
        if (j == 1) INPUTS.push_back({"original " + who, name});
        continue;
      }
      const char* kind = j == 1 ? "new " : j == 2 ? "updated " : "intermediate ";
      OUTPUTS.push_back({kind + who, name});
    }
  }
  if (!is_blank(FINAME)) OUTPUTS.push_back({"file of updated formula-initial data", trimmed(FINAME)});
}

void KMFCLS(const std::vector<RunFile>& INPUTS, const std::vector<RunFile>& OUTPUTS, std::string& ERRMES) {
  const bool cs = case_sensitive_names(ERRMES);
  if (is_error(ERRMES)) return PERET("KMFCLS");
  auto clash = [&](const std::string& a, const std::string& b) {
    if (same_name(full_path(a), full_path(b), cs)) return true;
    std::error_code ec;
    // This finds one file behind two names, for instance through a link. A file that does not
    // exist yet gives an error code and counts as different, so names not yet created are compared
    // by the text test above alone.
    return std::filesystem::equivalent(a, b, ec) && !ec;
  };
  auto refuse = [&](const RunFile& out, const RunFile& other) {
    WQTOG('t', 0, "\\n \\%\\% The %t '%t'", "\\n  is the same file as the %t.", "\\x", out.caption, out.name,
          other.caption, 0, 0, 0.0f, 0.0f, ERRMES);
    if (is_error(ERRMES)) return PERET("KMFCLS");
    WQTO(" Give these files different names and run again.", ERRMES);
    if (is_error(ERRMES)) return PERET("KMFCLS");
    raise("KMFCLS", "E-File name clash", ERRMES);
  };
  // Each output is compared with every input and with the outputs before it, so each pair of
  // outputs is tested once. Inputs are not compared with each other, as two logical files may read
  // the same actual file.
  for (size_t o = 0; o < OUTPUTS.size(); ++o) {
    for (const RunFile& in : INPUTS)
      if (clash(OUTPUTS[o].name, in.name)) return refuse(OUTPUTS[o], in);
    for (size_t p = 0; p < o; ++p)
      if (clash(OUTPUTS[o].name, OUTPUTS[p].name)) return refuse(OUTPUTS[o], OUTPUTS[p]);
  }
}

}  // namespace novek

// Closing of data files between phases and on the error path.
#include <map>
#include <utility>

#include "cmdfile/modelservices.h"
#include "files/openers.h"
#include "files/openseq.h"
#include "host/hostfile.h"
#include "files/headerarray/creation.h"
#include "files/units.h"
#include "runctl/logfiles.h"
#include "runctl/runcontrol.h"
#include "textdata/textdata.h"

namespace novek {
namespace {

char& afs(Rxinc5& T, int32_t i, int32_t j) { return T.AFS(i, j, T.MMNFL); }

// Where the reading of a text data file (logical file, file set) stopped
// when another file took the read unit, as the byte position to go on from.
std::map<std::pair<int32_t, int32_t>, int64_t>& text_positions() {
  // There is one map for the whole process. KMCOFL puts a position in when it leaves a text file
  // partly read, and KMCDF, KMCDFE and open_data_files empty it, so that no reading goes on from a
  // position of an earlier phase.
  static std::map<std::pair<int32_t, int32_t>, int64_t> positions;
  return positions;
}

// Rewinds the file on UNIT and cuts it just before the first record whose
// first 4 characters are HEADER (letter case ignored), records beginning
// with 4 blanks being skipped.
void cut_before(int32_t UNIT, const std::string& HEADER, std::string& ERRMES) {
  WQREW(UNIT, ERRMES);
  if (is_error(ERRMES)) return PERET("KMCDF");
  for (;;) {
    char key[4] = {' ', ' ', ' ', ' '};
    int64_t length = 0;
    int status = host::begin_read_record(UNIT, length);
    if (status == host::kIoEndOfFile) return WQEOFE(UNIT, ERRMES), PERET("KMCDF");
    // A record shorter than 4 bytes has no key to read, but it must still be ended before the next
    // one can begin. It is passed over below like a blank key.
    if (status == 0 && length >= 4) status = host::read_record_data(UNIT, key, 4);
    if (status == 0) status = host::end_read_record(UNIT);
    if (status != 0) {
      WQRERR(UNIT, status, ERRMES);
      return PERET("KMCDF");
    }
    const std::string k(key, 4);
    if (length < 4 || k == "    ") continue;
    if (same_name(k, HEADER, false)) break;
  }
  // The search stops just after the matching record, so one step back is needed for the cut to
  // remove that record too. Without a match the loop ends at the end of the file with an error and
  // nothing is cut.
  WQBSP(UNIT, 1, ERRMES);
  if (!is_error(ERRMES)) WQWNDF(UNIT, ERRMES);
  if (is_error(ERRMES)) PERET("KMCDF");
}

// Closes the file open for writing on UNIT with keep, a Header Array file
// (FMWR "h") through the check for duplicate headers. LETTER becomes KEPT,
// or "n" when the check deleted the file.
void close_written(int32_t UNIT, char FMWR, char KEPT, char* LETTER, std::string& ERRMES) {
  // The name must be fetched while the unit is still open, since afterwards the unit no longer
  // leads to the file. If there is no name, the file counts as kept.
  const std::string name = host::unit_full_name(UNIT);
  if (FMWR == 'h') {
    model_table_services().CLNWHF(UNIT, "keep", ERRMES);
  } else {
    CLFILE(UNIT, "keep", ERRMES);
  }
  bool exists = true;
  if (!name.empty()) host::file_exists(name, exists);
  if (LETTER) *LETTER = exists ? KEPT : 'n';
}

// Opens the existing file of (I, J) on UNIT for writing; OPENED 0 when it
// could not be opened.
void open_existing(Rxinc5& T, int32_t I, int32_t J, int32_t UNIT, char FORM, int32_t& OPENED, std::string& ERRMES) {
  OPENED = 0;
  OPFLPN(UNIT, trimmed(afn(T, I, J)), "wro", FORM == 't' ? "formatted" : "unformatted", OPENED, ERRMES);
}

}  // namespace

// Sets 3 to 7 get 'd', the others 'k'. The letter 'k' does not protect an intermediate file for
// good: KMCDFE also removes closed files of sets 8 and 9 that this run made.
char closed_letter(int32_t FSNO) { return FSNO == 1 || FSNO == 2 || FSNO == 8 || FSNO == 9 ? 'k' : 'd'; }

void KMCDF(const CloseStep& C, Rxinc5& T, int32_t NUMFL, DataUnits& U, const std::vector<int32_t>& DEBUG,
           std::string& ERRMES) {
  text_positions().clear();
  if (U.LFNORD != 0) {
    CLFILE(U.RDUN, "keep", ERRMES);
    if (is_error(ERRMES)) return PERET("KMCDF");
    afs(T, U.LFNORD, C.RDFSNO) = closed_letter(C.RDFSNO);
    U.LFNORD = 0;
  }
  if (U.LFNOWR != 0) {
    close_written(U.WRUN, U.FMWR, closed_letter(C.WRFSNO), &afs(T, U.LFNOWR, C.WRFSNO), ERRMES);
    // The unit is marked free before the error is tested. If the close failed, the error path then
    // finds no file to write and does not try to close it a second time.
    U.LFNOWR = 0;
    U.FMWR = ' ';
    if (is_error(ERRMES)) return PERET("KMCDF");
  }
  // An ending subinterval without automatic accuracy leaves nothing to remove: the two open files
  // are closed and that is all.
  if (C.PHASE == 'e' && C.AUTACC == 0) return;
  if (C.PHASE != 'c' && C.PHASE != 'u' && C.PHASE != 'e') return internal_error("KMCDF", "E-Unexpected PHASE", ERRMES);

  int32_t set = 0;
  if (C.PHASE == 'u' && C.UCS != 0 && (C.RDFSNO == 3 || C.RDFSNO == 4)) {
    set = C.RDFSNO;
  } else if (C.PHASE == 'c' && (C.RDFSNO == 8 || C.RDFSNO == 9) && C.AUTACC == 0) {
    set = C.RDFSNO;
  } else if (C.PHASE == 'e' && C.ACCEPTED != 0 && C.KSUBIN > 1) {
    // Sets 8 and 9 take turns. After an accepted subinterval 3 the set removed is 9, and after an
    // accepted 2 it is 8; after the first there is none yet. When subinterval 3 of 5 is refused,
    // set 8 goes instead, and when 5 of 5 is refused, set 2 is dealt with. The set removed after a
    // refused subinterval is the one removed after the next is accepted.
    set = C.KSUBIN % 2 == 0 ? 8 : 9;
  } else if (C.PHASE == 'e' && C.ACCEPTED == 0 && C.KSUBIN < C.NSUBIN) {
    set = C.KSUBIN % 2 == 0 ? 9 : 8;
  } else if (C.PHASE == 'e' && C.ACCEPTED == 0 && C.KSUBIN == C.NSUBIN) {
    set = 2;
  }
  if (set == 0) return;
  // Debug option 6 keeps these files, but only in phases 'c' and 'e'; files of phase 'u' are
  // removed all the same. The size test guards against a shorter list of options.
  if ((C.PHASE == 'c' || C.PHASE == 'e') && DEBUG.size() >= 6 && DEBUG[5] != 0) return;

  const bool extra = (C.EXTIF != 0 || text_file_in_use(T, NUMFL)) &&
                     ((C.PHASE == 'u' && (C.RDFSNO == 3 || C.RDFSNO == 4) && C.UCS != 0) ||
                      (C.PHASE == 'c' && (C.RDFSNO == 8 || C.RDFSNO == 9)) || C.PHASE == 'e');
  if (extra) {
    TSTLEI(NUMFL + 1, T.MMNFL, "E 1 430", ERRMES);
    if (is_error(ERRMES)) return PERET("KMCDF");
  }
  int32_t echo = 0;
  WQEFO(echo, ERRMES);
  if (is_error(ERRMES)) return PERET("KMCDF");
  const int32_t last = extra ? NUMFL + 1 : NUMFL;
  for (int32_t i = 1; i <= last; ++i) {
    const bool xrow = i == NUMFL + 1;
    if (!xrow && (T.FLFM(i) != 'h' || !is_updated(T, i))) continue;
    // Without this test KMCFN would treat the blank name as an internal error, although an extra
    // row may rightly have no final updated file.
    if (xrow && set == 2 && is_blank(afn(T, i, 2))) continue;
    KMCFN(T.MMNFL, T.AFN, i, set, ERRMES);
    if (is_error(ERRMES)) return PERET("KMCDF");
    int32_t opened = 0;
    // The file is opened only so that it can be closed again, with "delete" to remove it or after
    // a cut with "keep".
    OPFLPN(U.WRUN, trimmed(afn(T, i, set)), "wro", "unformatted", opened, ERRMES);
    if (is_error(ERRMES)) return PERET("KMCDF");
    if (opened == 0) return raise("KMCDF", "E-Unable to open file", ERRMES);
    if (set == 2 && !xrow && C.PHASE == 'e') {
      // The final updated file of a Header Array is not deleted: everything before the first
      // updated header is kept, and the arrays from there on are written again.
      cut_before(U.WRUN, T.FLUDH1(i), ERRMES);
      if (is_error(ERRMES)) {
        // The close reports into a string of its own, so that the error from the cut stays in
        // ERRMES for the caller.
        std::string ignored;
        CLFILE(U.WRUN, "keep", ignored);
        return;
      }
      CLFILE(U.WRUN, "keep", ERRMES);
      // Until the subinterval is done again the file is incomplete.
      afs(T, i, 2) = 'd';
      if (!is_error(ERRMES))
        WQTO1("[KMCDF. Repositioned final updated file number %i.]", " ", i, ERRMES);
      if (is_error(ERRMES)) return PERET("KMCDF");
    } else {
      CLFILE(U.WRUN, "delete", ERRMES);
      if (is_error(ERRMES)) return PERET("KMCDF");
      afs(T, i, set) = 'n';
      if (echo != 0) {
        WQTO("      ... and has now been deleted.", ERRMES);
        if (is_error(ERRMES)) return PERET("KMCDF");
      }
    }
  }
}

void KMCDFE(Rxinc5& T, int32_t NUMFL, DataUnits& U, int32_t RDFSNO, int32_t WRFSNO, int32_t EXTIF, int32_t EXTRAP,
            const std::array<int32_t, 4>& XUNITS, std::string& ERRMES) {
  text_positions().clear();
  // The fatal error is put aside and ERRMES blanked, because the routines called below report
  // through the same string. Each call is followed by clear(), so a failed step does not stop the
  // rest, and the saved error is put back at the very end.
  const std::string saved = ERRMES;
  if (!is_error(saved)) {
    std::string e;
    internal_error("KMCDFE", "E-Expect fatal error", e);
  }
  ERRMES.assign(ERRMES.size(), ' ');
  WQSEFO(0);
  auto clear = [&] { ERRMES.assign(ERRMES.size(), ' '); };
  auto report = [&](int32_t unit, const char* caption) {
    if (caption == nullptr) return;
    WQIEFN(0, unit, caption, ERRMES);
    clear();
  };
  const char* kRetained = "%%Information. Retained (possibly incomplete) file";
  const char* kDeleted = "%%Information. Deleted incomplete final updated file";
  const int32_t rows = std::min(NUMFL + 1, T.MMNFL);
  // After a fatal error the unit's file and set numbers may not fit each other, so every use of
  // them as an index goes through this test first.
  auto in_table = [&](int32_t i, int32_t j) { return i >= 1 && i <= rows && j >= 1 && j <= kSets; };

  // With extrapolation the passes' files may be open on their own units.
  if (EXTRAP != 0) {
    for (int32_t i = 1; i <= rows; ++i) {
      for (const int32_t j : {2, 5, 6, 7, 8, 9}) {
        char& letter = afs(T, i, j);
        if (letter != 'r' && letter != 'w') continue;
        // Sets 5, 6 and 7 have the units XUNITS[0], [1] and [2]; sets 2, 8 and 9 share XUNITS[3].
        const int32_t unit = j >= 5 && j <= 7 ? XUNITS[static_cast<size_t>(j - 5)] : XUNITS[3];
        if (j == 2) report(unit, kDeleted);
        CLFILE(unit, "delete", ERRMES);
        clear();
        letter = 'n';
      }
    }
  }
  if (U.LFNORD > 0) {
    if (!in_table(U.LFNORD, RDFSNO) || afs(T, U.LFNORD, RDFSNO) != 'r') {
      internal_error("KMCDFE", "E-Inconsistent LFNORD", ERRMES);
      clear();
    }
    // The file being read is kept only when it is an original: set 1, or set 8 or 9 of a file that
    // is not updated, where the name is the original's. Any other file being read is this run's
    // own and is deleted.
    const bool original =
        RDFSNO == 1 || ((RDFSNO == 8 || RDFSNO == 9) && U.LFNORD <= NUMFL && !is_updated(T, U.LFNORD));
    CLFILE(U.RDUN, original ? "keep" : "delete", ERRMES);
    clear();
    if (in_table(U.LFNORD, RDFSNO)) afs(T, U.LFNORD, RDFSNO) = original ? 'k' : 'n';
    U.LFNORD = 0;
  }
  if (U.LFNOWR > 0) {
    if (!in_table(U.LFNOWR, WRFSNO) || afs(T, U.LFNOWR, WRFSNO) != 'w') {
      internal_error("KMCDFE", "E-Inconsistent LFNOWR", ERRMES);
      clear();
    }
    // Only a new file, set 1, is worth keeping when half written, and the user is told that it may
    // be incomplete. Files of the other sets are deleted, with a message just for the final
    // updated ones.
    const bool keep = WRFSNO == 1;
    report(U.WRUN, keep ? kRetained : WRFSNO == 2 ? kDeleted : nullptr);
    if (keep) {
      close_written(U.WRUN, U.FMWR, 'k', nullptr, ERRMES);
    } else {
      CLFILE(U.WRUN, "delete", ERRMES);
    }
    clear();
    if (in_table(U.LFNOWR, WRFSNO)) afs(T, U.LFNOWR, WRFSNO) = keep ? 'k' : 'n';
    U.LFNOWR = 0;
    U.FMWR = ' ';
  }
  for (int32_t i = 1; i <= rows; ++i) {
    const bool xrow = i == NUMFL + 1;
    for (int32_t j = 1; j <= kSets; ++j) {
      char& letter = afs(T, i, j);
      // A final updated file made empty at the start and never completed.
      bool created_empty = false;
      if (j == 2 && !xrow && letter == 'n' && is_updated(T, i) && !is_blank(afn(T, i, 2))) {
        bool exists = false;
        // open_data_files leaves the letter at 'n' after making the final updated files, so the
        // letter alone does not show that an empty one exists; the disk has to be asked. The extra
        // row is left out because its trial file was deleted again at once.
        created_empty = host::file_exists(trimmed(afn(T, i, 2)), exists) == 0 && exists;
      }
      // An intermediate file closed after use: this run's own, unless it is
      // the original that a file not updated starts its subintervals from.
      const bool used = j >= 3 && letter == 'k' && (xrow || is_updated(T, i)) && !is_blank(afn(T, i, j)) &&
                        trimmed(afn(T, i, j)) != trimmed(afn(T, i, 1));
      if (letter != 'd' && !created_empty && !used) continue;
      if (xrow && EXTIF == 0 && letter == 'd') {
        internal_error("KMCDFE", "E-EXTIF error", ERRMES);
        clear();
      }
      // The form decides how the file is opened again. Sets 3 to 9 are Header Array files for
      // every row; sets 1 and 2 follow the logical file, but set 2 of the extra row is text.
      const char form = xrow ? (j == 2 ? 't' : 'h') : (j <= 2 ? T.FLFM(i) : 'h');
      int32_t opened = 0;
      open_existing(T, i, j, U.RDUN, form, opened, ERRMES);
      clear();
      if (opened == 0) {
        // A file too damaged to open is still not left behind.
        if (j > 1) {
          std::error_code ec;
          // The letter becomes 'n' only if something was really removed. For an original or new
          // file, set 1, this step is not tried, and the file stays as it is.
          if (std::filesystem::remove(trimmed(afn(T, i, j)), ec)) letter = 'n';
        }
        continue;
      }
      if (j == 1) report(U.RDUN, kRetained);
      if (j == 2) report(U.RDUN, kDeleted);
      CLFILE(U.RDUN, j == 1 ? "keep" : "delete", ERRMES);
      clear();
      letter = j == 1 ? 'k' : 'n';
    }
  }
  ERRMES = saved;
}

void KMCOFL(const std::string& NAME, int32_t UNIT, int32_t& LFNOUN, char& FMWR, char DIRECTION, char FORM,
            int32_t LFNO, int32_t FSNO, int32_t MMNFL, Store<char>& AFS, int32_t RECL, std::string& ERRMES) {
  if (DIRECTION != 'r' && DIRECTION != 'w') return internal_error("KMCOFL", "E-Unexpected type", ERRMES);
  if (FORM != 'h' && FORM != 't') return internal_error("KMCOFL", "E-Unexpected form", ERRMES);
  auto letter = [&](int32_t i) -> char* {
    // The position counts from 1 and is tested against the row, the set and the size of the store,
    // so a null result covers every bad index. FSNO is the same for both uses: the file being
    // closed is taken to belong to the set of the file being opened.
    const int64_t k = (i - 1) + static_cast<int64_t>(MMNFL) * (FSNO - 1) + 1;
    return i >= 1 && i <= MMNFL && FSNO >= 1 && FSNO <= kSets && k <= AFS.extent() ? &AFS(k) : nullptr;
  };
  if (letter(LFNO) == nullptr) return internal_error("KMCOFL", "E-ARG1 problem", ERRMES);
  if (LFNOUN != 0) {
    // A text file read in part goes on from here when it is read again.
    int64_t at = 0;
    // The position must be asked for before the close. It is stored under the file that is leaving
    // the unit, LFNOUN, and not under the one about to be opened.
    if (DIRECTION == 'r' && host::tell_text_unit(UNIT, at) == 0) text_positions()[{LFNOUN, FSNO}] = at;
    // In the reading direction a blank form is passed, so the file is just closed. Only a written
    // Header Array file goes through the check for duplicate headers, which may delete it and so
    // give the letter 'n'.
    close_written(UNIT, DIRECTION == 'w' ? FMWR : ' ', 'k', letter(LFNOUN), ERRMES);
    LFNOUN = 0;
    if (DIRECTION == 'w') FMWR = ' ';
    if (is_error(ERRMES)) return PERET("KMCOFL");
  }
  const std::string status = DIRECTION == 'r' ? "OLD" : "WRO";
  int32_t opened = 0;
  if (FORM == 't') {
    int32_t used = 0;
    OPSFPN(UNIT, std::string(trim_right(NAME)), status, "formatted", RECL, used, opened, ERRMES);
    if (is_error(ERRMES)) return PERET("KMCOFL");
    // A text file opened with a known record length must be found to have that length again; a
    // RECL of 0 asks for no check. The file is closed before the error, so the unit is left free.
    if (opened != 0 && RECL > 0 && used != RECL) {
      CLFILE(UNIT, "keep", ERRMES);
      return internal_error("KMCOFL", "E-ACREC differs from RECL", ERRMES);
    }
  } else {
    OPFLPN(UNIT, std::string(trim_right(NAME)), status, "HEADER", opened, ERRMES);
    if (is_error(ERRMES)) return PERET("KMCOFL");
  }
  if (opened == 0) return raise("KMCOFL", "E-New file not opened", ERRMES);
  LFNOUN = LFNO;
  *letter(LFNO) = DIRECTION;
  if (DIRECTION == 'r' && FORM == 't') {
    auto& positions = text_positions();
    const auto at = positions.find({LFNO, FSNO});
    if (at != positions.end()) {
      const int64_t position = at->second;
      // A position serves once. If the file is left in the middle again, the next switch stores a
      // new one; a file that is opened without a stored position is read from its start.
      positions.erase(at);
      const int status = host::seek_text_unit(UNIT, position);
      if (status != 0) {
        // The file changed while it was closed: its data cannot be read on.
        WQTO1("\\n \\%\\% The text data file \\b'%t'\\b changed while the run was reading it.",
              std::string(trim_right(NAME)), 0, ERRMES);
        if (is_error(ERRMES)) return PERET("KMCOFL");
        return raise("KMCOFL", "E-Text data file changed during the run", ERRMES);
      }
    }
  }
  if (DIRECTION == 'w') {
    FMWR = FORM;
    int32_t ok = 0;
    // The file exists already, so writing must go on after what it holds. Without this step the
    // first record would land at the front of the file.
    ENDSEQ(UNIT, FORM == 't' ? "formatted" : "header", ok, ERRMES);
    if (is_error(ERRMES)) return PERET("KMCOFL");
    if (ok == 0) return raise("KMCOFL", "E-Could not go to end of file", ERRMES);
  }
}

namespace {

constexpr std::string_view kOpen = "KMOADF";

// The pair of Report-file lines of one data file.
void report_lines(int32_t NFILES, bool header_array, std::string_view kind, std::string_view lname, int32_t UNIT,
                  std::string& ERRMES) {
  int32_t rpt = 0, runit = 0;
  WQRPT(rpt, runit, ERRMES);
  if (is_error(ERRMES) || rpt == 0) return;
  std::string line = blanks(80);
  const std::string head = "Lfile " + std::to_string(NFILES) + " =";
  line.replace(0, head.size(), head);
  line.replace(14, 4, header_array ? "HA  " : "text");
  line.replace(19, kind.size(), kind);
  line.replace(27, std::min<size_t>(lname.size(), 53), lname.substr(0, 53));
  // The name starts at column 27, counted from 0, and the line is cut at 45, so at most 18
  // characters of a logical name reach the Report file although 53 fit in the line.
  WQTOWE('f', runit, 'a', trim_right(std::string_view(line).substr(0, 45)));
  WQFNRP("File " + std::to_string(NFILES) + " ", UNIT, ERRMES);
}

}  // namespace

void KMOCUF(Rxinc5& T, int32_t NUMFL, int32_t WRUN, int32_t WRFSNO, const std::string& PROGID, int32_t TRMDAT,
            int32_t EXTIF, int32_t UCS, const MethodSettings& S, int32_t SUI, std::string& ERRMES) {
  constexpr std::string_view kMe = "KMOCUF";
  // Set 1 is the original or new file itself: never made again here.
  if (WRFSNO < 2 || WRFSNO > kSets) return internal_error(kMe, "E-Unexpected WRFSNO", ERRMES);
  if ((WRFSNO == 3 || WRFSNO == 4) && UCS == 0) return;
  // Sets 8 and 9 never get an extra-row file here. Set 2 does when data from the terminal, from
  // formulas or from text files may be updated, and sets 3 and 4 only with UCS.
  const bool extra = (WRFSNO == 2 && (TRMDAT != 0 || SUI != 0 || text_file_in_use(T, NUMFL))) ||
                     ((WRFSNO == 3 || WRFSNO == 4) && UCS != 0) || (WRFSNO >= 5 && WRFSNO <= 7);
  (void)EXTIF;  // the extra row's files of sets 3 to 7 are made whenever those sets are written
  if (extra) {
    TSTLEI(NUMFL + 1, T.MMNFL, "E 1 430", ERRMES);
    if (is_error(ERRMES)) return PERET(kMe);
  }
  const int32_t last = extra ? NUMFL + 1 : NUMFL;
  for (int32_t i = 1; i <= last; ++i) {
    const bool xrow = i == NUMFL + 1;
    if (!xrow && (T.FLFM(i) != 'h' || !is_updated(T, i))) continue;
    // For the extra row, a request for set 2 makes the file of set 5 instead, as its updates are
    // gathered in a Header Array file while its final updated file is text.
    const int32_t set = xrow && WRFSNO == 2 ? 5 : WRFSNO;
    // A run without extra data has no names for the extra row.
    if (xrow && is_blank(afn(T, i, set))) continue;
    KMCFN(T.MMNFL, T.AFN, i, set, ERRMES);
    if (is_error(ERRMES)) return PERET(kMe);
    const std::string name = trimmed(afn(T, i, set));
    int32_t opened = 0;
    if (set == 2) {
      // The final updated file made empty at the start gets its creation
      // information and the history of this update at its end.
      OPFLPN(WRUN, name, "wro", "header", opened, ERRMES);
      if (is_error(ERRMES)) return PERET(kMe);
      if (opened == 0) return raise(kMe, "E-WRO header file not opened", ERRMES);
      int32_t positioned = 0;
      // The file was made at the start of the run, so it is opened as an existing one and written
      // at its end. Opening it as "new", like the other sets, would be a second creation.
      ENDSEQ(WRUN, "header", positioned, ERRMES);
      if (is_error(ERRMES)) return PERET(kMe);
      if (positioned == 0) return raise(kMe, "E-ENDSEQ failed", ERRMES);
      WRCREF(WRUN, PROGID, "header", ERRMES);
      if (!is_error(ERRMES)) {
        const std::vector<int32_t> steps(S.MSTSL.begin(), S.MSTSL.end());
        model_table_services().KMWHS(WRUN, "header", PROGID, kMaxPasses, S.NPASS, steps, trimmed(S.METHOD), ERRMES);
      }
      if (is_error(ERRMES)) return PERET(kMe);
    } else {
      OPFLPN(WRUN, name, "new", "header", opened, ERRMES);
      if (is_error(ERRMES)) return PERET(kMe);
      if (opened == 0) return raise(kMe, "E-Unable to open a header update file", ERRMES);
    }
    CLFILE(WRUN, "keep", ERRMES);
    if (is_error(ERRMES)) return PERET(kMe);
    // Made and not yet written: the error path deletes it.
    if (set != 2) afs(T, i, set) = 'd';
  }
}

struct DataFileNaming::State {
  // The two lists are copied because the state lives on from naming to opening, whereas the table,
  // the settings and the Command-file store are held by reference.
  State(Rxinc5& T, DataFileRun& R, const MethodSettings& S, Wqcm& CM, const std::vector<RunFile>& inputs,
        const std::vector<RunFile>& outputs)
      : n(T, R, S, CM), extra_inputs(inputs), extra_outputs(outputs) {}
  Naming n;
  std::vector<RunFile> extra_inputs, extra_outputs;

  // No output name of the run is an input or another output.
  bool no_clash(const std::string& FINAME, std::string& ERRMES) const {
    // KMDFLS appends to its lists, so each check works on fresh copies. It reads the names as they
    // stand now, and a name changed at the terminal is therefore checked with its new value.
    std::vector<RunFile> inputs = extra_inputs, outputs = extra_outputs;
    KMDFLS(n.T, n.R.NUMFL, FINAME, inputs, outputs);
    KMFCLS(inputs, outputs, ERRMES);
    return !is_error(ERRMES);
  }
};

// These members are defined here, where State is complete; the owning pointer inside needs the
// full type to delete it.
DataFileNaming::DataFileNaming() = default;
DataFileNaming::~DataFileNaming() = default;
DataFileNaming::DataFileNaming(DataFileNaming&&) noexcept = default;
DataFileNaming& DataFileNaming::operator=(DataFileNaming&&) noexcept = default;

void name_data_files(Rxinc5& T, DataFileRun& R, const MethodSettings& S, Wqcm& CM, const std::string& CMFNAM,
                     const std::vector<RunFile>& EXTRA_INPUTS, const std::vector<RunFile>& EXTRA_OUTPUTS,
                     DataFileNaming& D, std::string& FINAME, std::string& ERRMES) {
  // The old state goes first and the new one is stored only after naming and the clash check have
  // both succeeded. After any failure open_data_files therefore finds no state and refuses to run.
  D.state.reset();
  if (R.EXTIF != 0) {
    TSTLEI(R.NUMFL + 1, T.MMNFL, "E 1 110", ERRMES);
    if (is_error(ERRMES)) return PERET(kOpen);
  }
  auto state = std::make_unique<DataFileNaming::State>(T, R, S, CM, EXTRA_INPUTS, EXTRA_OUTPUTS);
  if (!start_naming(state->n, CMFNAM, FINAME, ERRMES) || !name_all(state->n, FINAME, ERRMES)) return PERET(kOpen);
  // Nothing is created or deleted before every output name is known to be
  // no input and no other output.
  if (!state->no_clash(FINAME, ERRMES)) return PERET(kOpen);
  D.state = std::move(state);
}

void open_data_files(Rxinc5& T, DataFileRun& R, const MethodSettings& S, const std::string& PROGID,
                     DataFileNaming& D, DataUnits& U, int32_t& NFILES, std::string& FINAME, std::string& ERRMES) {
  // The names were settled for these very objects, so their addresses are compared. Equal copies
  // would not do, because the state works on the originals through references.
  if (!D.state || &D.state->n.T != &T || &D.state->n.R != &R || &D.state->n.S != &S)
    return internal_error(kOpen, "E-Data files not named", ERRMES);
  Naming& n = D.state->n;
  // A name given again at the terminal after a failed open is checked
  // again before anything is made.
  auto no_clash = [&] { return D.state->no_clash(FINAME, ERRMES); };
  text_positions().clear();
  int32_t rpt = 0, runit = 0;
  WQRPT(rpt, runit, ERRMES);
  if (!is_error(ERRMES)) WQUNIT("new", U.RDUN, ERRMES);
  if (!is_error(ERRMES)) WQUNIT("new", U.WRUN, ERRMES);
  if (is_error(ERRMES)) return PERET(kOpen);
  U.LFNORD = U.LFNOWR = 0;
  U.FMWR = ' ';

  auto name_of = [&](int32_t i, int32_t j) { return trimmed(afn(T, i, j)); };
  // Original and new files.
  for (int32_t i = 1; R.USOEBC == 0 && i <= R.NUMFL; ++i) {
    const std::string typ = trimmed(T.FLTYP(i));
    if (T.FLSM(i) == 0 || typ == "wuv" || (typ == "new" && R.DOWR == 0) || is_blank(afn(T, i, 1))) continue;
    const bool old = typ == "old";
    const int32_t unit = old ? U.RDUN : U.WRUN;
    // All originals share the one read unit, so the previous file is closed and marked 'k' before
    // the next is opened. The last one is closed after the loop.
    if (old && U.LFNORD != 0 && U.LFNORD != i) {
      CLFILE(U.RDUN, "keep", ERRMES);
      if (is_error(ERRMES)) return PERET(kOpen);
      afs(T, U.LFNORD, 1) = 'k';
      U.LFNORD = 0;
    }
    const bool text = T.FLFM(i) != 'h';
    // A positive FLRLS is changed to 16 times its value plus 1 for the open, so 80 is passed as
    // 1281. Once the file is open the entry is replaced by the length the opener found.
    if (T.FLFM(i) == 't' && T.FLRLS(i) > 0) T.FLRLS(i) = 16 * T.FLRLS(i) + 1;
    // A name asked at the terminal was shown with its question.
    const bool asked = n.terminal && T.FLSTAT(i) == 'a';
    if (!asked) WQTO1("\\n (Data file with logical name '%t')", trimmed(T.FLLNAM(i)), 0, ERRMES);
    if (!is_error(ERRMES)) KMCFN(T.MMNFL, T.AFN, i, 1, ERRMES);
    if (is_error(ERRMES)) return PERET(kOpen);
    int32_t opened = 0, used = 0;
    for (;;) {
      OPSFPN(unit, name_of(i, 1), old ? "old" : "new", text ? "formatted" : "header",
             text ? std::max(T.FLRLS(i), 0) : 0, used, opened, ERRMES);
      if (is_error(ERRMES)) return PERET(kOpen);
      if (opened != 0) break;
      // Only a name typed at the terminal can be asked for again. A name from the Command file, or
      // one fixed for the file, would be the same at the next attempt, so the run stops.
      if (!asked) return raise(kOpen, "E-File not opened", ERRMES);
      // At the terminal another name may be given.
      const bool plain_text = text && T.FLRLS(i) <= 0;
      if (plain_text) WQTO("\\n Unable to open this.", ERRMES);
      if (is_error(ERRMES) ||
          !Naming::other_name(plain_text ? "E-File not opened" : "E-Unable to open original data file", ERRMES) ||
          !n.ask_set1(i, false, ERRMES) || (!is_blank(afn(T, i, 1)) && (!n.conflict(i, ERRMES) || !no_clash())))
        return PERET(kOpen);
      if (is_blank(afn(T, i, 1))) break;  // the terminal after all
    }
    if (opened == 0) continue;
    // When the opener has converted the file, the table takes the name of the converted one, so
    // that later openings of set 1 go to the file that was actually read.
    if (conversion_note().converted == 'y') {
      afn(T, i, 1) = conversion_note().name;
      afn(T, i, 1).resize(kNameLen, ' ');
    }
    afs(T, i, 1) = old ? 'r' : 'w';
    if (T.FLFM(i) == 't' && T.FLRLS(i) > 0) T.FLRLS(i) = used;
    if (rpt != 0) {
      ++NFILES;
      report_lines(NFILES, !text, old ? "input" : "output", trimmed(T.FLLNAM(i)), unit, ERRMES);
      if (is_error(ERRMES)) return PERET(kOpen);
    }
    if (old) {
      U.LFNORD = i;
      continue;
    }
    if (T.FLFM(i) == 'g') TXTBGF("top", unit, ERRMES);
    if (!is_error(ERRMES)) WRCREF(unit, PROGID, text ? "print" : "header", ERRMES);
    // A new file is closed as soon as its opening text or creation information is written, and
    // gets the letter 'd'. KMCDFE still keeps it after an error, because it treats set 1 apart,
    // but it tells the user that the file may be incomplete.
    if (!is_error(ERRMES)) close_written(unit, T.FLFM(i), 'd', &afs(T, i, 1), ERRMES);
    if (is_error(ERRMES)) return PERET(kOpen);
  }
  if (U.LFNORD != 0) {
    CLFILE(U.RDUN, "keep", ERRMES);
    if (is_error(ERRMES)) return PERET(kOpen);
    afs(T, U.LFNORD, 1) = 'k';
    U.LFNORD = 0;
  }

  // Final updated files, created empty.
  if (R.UPDCAP != 0 && R.DOUD != 0) {
    // Final updated file of SLOT (NUMFL+2 the formula-initial file) named
    // in TARGET.
    auto create = [&](int32_t slot, std::string& target, bool header, bool keep, const std::string& lname,
                      char* letter) -> bool {
      int32_t opened = 0;
      for (;;) {
        OPFLPN(U.WRUN, trimmed(target), "new", header ? "header" : "formatted", opened, ERRMES);
        if (is_error(ERRMES)) return PERET(kOpen), false;
        if (opened != 0) break;
        if (!n.terminal) return raise(kOpen, "E-Unable to open updated data file", ERRMES), false;
        if (!Naming::other_name("E-Unable to open updated data file", ERRMES) || !n.set2_name(slot, target, ERRMES) ||
            !no_clash())
          return PERET(kOpen), false;
      }
      if (rpt != 0) {
        ++NFILES;
        report_lines(NFILES, header, "updated", lname, U.WRUN, ERRMES);
        if (is_error(ERRMES)) return PERET(kOpen), false;
      }
      if (letter) *letter = 'w';
      // Files of the logical data files stay behind, empty, for KMOCUF and later writing. Those
      // for terminal and formula-initial data are deleted at once: here the open only proves that
      // the name can be used.
      CLFILE(U.WRUN, keep ? "keep" : "delete", ERRMES);
      if (is_error(ERRMES)) return PERET(kOpen), false;
      if (letter) *letter = 'n';
      return true;
    };
    for (int32_t i = 1; i <= R.NUMFL; ++i) {
      if (!is_updated(T, i) || is_blank(afn(T, i, 2))) continue;
      KMCFN(T.MMNFL, T.AFN, i, 2, ERRMES);
      if (is_error(ERRMES)) return PERET(kOpen);
      if (!create(i, afn(T, i, 2), T.FLFM(i) == 'h', true, trimmed(T.FLLNAM(i)), &afs(T, i, 2))) return;
    }
    const int32_t x = R.NUMFL + 1;
    if (R.TRMDAT != 0 && !is_blank(afn(T, x, 2)) &&
        !create(x, afn(T, x, 2), false, false, "(terminal data)", &afs(T, x, 2)))
      return;
    if (R.SUI != 0 && !is_blank(FINAME) && !create(x + 1, FINAME, false, false, "(formula initial data)", nullptr))
      return;
  }

  // Intermediate files the run will write: each created and deleted again.
  if (R.UPDCAP != 0 && R.DOSIM != 0) {
    WQSEFO(0);
    const int32_t rows = std::min(R.NUMFL + 1, T.MMNFL);
    for (int32_t i = 1; i <= rows; ++i) {
      const bool xrow = i == R.NUMFL + 1;
      if (is_blank(afn(T, i, 3))) continue;
      for (int32_t j = 3; j <= kSets; ++j) {
        // Each set is tried only when the run will write it. With UCS 0, NPASS 3, AUTACC 0 and
        // NSUBIN 2 these are sets 5, 6, 7 and 8; with NPASS 1 and NSUBIN 1 only set 5 of the extra
        // row is left. Finding a bad name now spares the run a failure halfway.
        const bool make = j <= 4   ? R.UCS != 0
                          : j == 5 ? (S.NPASS != 1 || xrow)
                          : j == 6 ? S.NPASS != 1
                          : j == 7 ? (S.NPASS != 1 && S.NPASS != 2)
                          : j == 8 ? (S.AUTACC != 0 || S.NSUBIN != 1)
                                   : (S.AUTACC != 0 || (S.NSUBIN != 1 && S.NSUBIN != 2));
        if (!make) continue;
        KMCFN(T.MMNFL, T.AFN, i, j, ERRMES);
        if (is_error(ERRMES)) return PERET(kOpen);
        int32_t opened = 0;
        OPFLPN(U.WRUN, name_of(i, j), "new", "unformatted", opened, ERRMES);
        if (is_error(ERRMES)) return PERET(kOpen);
        if (opened == 0) {
          WQTO1("\\n Unable to open one of the intermediate %s", "update files.", 0, ERRMES);
          if (is_error(ERRMES)) return PERET(kOpen);
          if (!n.terminal) return raise(kOpen, "E-File not opened", ERRMES);
          // At the terminal the row's names may be given again.
          if (!Naming::other_name("E-File not opened", ERRMES) || !n.row_names(i, ERRMES) || !no_clash())
            return PERET(kOpen);
          // row_names has changed all the names of the row, so the loop counter is set back and,
          // after its increment, the tests begin again at set 3.
          j = 2;
          continue;
        }
        afs(T, i, j) = 'w';
        CLFILE(U.WRUN, "delete", ERRMES);
        if (is_error(ERRMES)) return PERET(kOpen);
        afs(T, i, j) = 'n';
      }
    }
    WQSEFO(1);
  }
  WQSECI(0);
  if (rpt != 0) {
    WQTOWE('f', runit, 'a', "Number of IOU files = " + std::to_string(NFILES));
  }
}

void KMOADF(Rxinc5& T, DataFileRun& R, const MethodSettings& S, Wqcm& CM, const std::string& CMFNAM,
            const std::string& PROGID, const std::vector<RunFile>& EXTRA_INPUTS,
            const std::vector<RunFile>& EXTRA_OUTPUTS, DataUnits& U, int32_t& NFILES, std::string& FINAME,
            std::string& ERRMES) {
  DataFileNaming D;
  name_data_files(T, R, S, CM, CMFNAM, EXTRA_INPUTS, EXTRA_OUTPUTS, D, FINAME, ERRMES);
  // Opening starts only after every name has been settled without an error. The naming state is
  // local and ends with this call, which is why names can be asked for again only while the files
  // are first opened.
  if (!is_error(ERRMES)) open_data_files(T, R, S, PROGID, D, U, NFILES, FINAME, ERRMES);
}

}  // namespace novek
