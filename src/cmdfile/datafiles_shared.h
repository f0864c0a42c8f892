// What the three stages of the data files (naming, opening, closing) share:
// small message and table helpers, the naming state that the opening goes
// back to when a file cannot be opened, and the positions at which the
// reading of text data files stopped. Internal to this folder.
#pragma once

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include <unistd.h>

#include "cmdfile/access.h"
#include "cmdfile/auxfiles.h"
#include "cmdfile/datafiles.h"
#include "cmdfile/modelservices.h"
#include "files/headerarray/creation.h"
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
#include "textdata/textdata.h"

namespace novek::dfiles {

inline constexpr int32_t kSets = 9;
inline constexpr size_t kNameLen = 128;

inline std::string& afn(Rxinc5& T, int32_t i, int32_t j) { return T.AFN(i, j, T.MMNFL); }
inline const std::string& afn(const Rxinc5& T, int32_t i, int32_t j) {
  return const_cast<Rxinc5&>(T).AFN(i, j, T.MMNFL);
}

inline bool say(std::string_view NAME, std::string_view p1, std::string_view p2, std::string_view p3, std::string_view s1,
         std::string_view s2, std::string_view s3, std::string& ERRMES) {
  WQTOG('t', 0, p1, p2, p3, s1, s2, s3, 0, 0, 0.0f, 0.0f, ERRMES);
  if (is_error(ERRMES)) {
    PERET(NAME);
    return false;
  }
  return true;
}

inline void raise(std::string_view NAME, std::string_view text, std::string& ERRMES) {
  ERRMES = std::string(text);
  PERETM(NAME, ERRMES);
}


// Names equal by the run's case rule (trailing blanks ignored).
inline bool same_name(std::string_view a, std::string_view b, bool case_sensitive) {
  a = trim_right(a);
  b = trim_right(b);
  if (a.size() != b.size()) return false;
  if (case_sensitive) return a == b;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

inline bool case_sensitive_names(std::string& ERRMES) {
  int32_t v = 0;
  WQBNF1("case-sensitive file names", v, ERRMES);
  return v != 0;
}

inline std::string trimmed(std::string_view s) { return std::string(trim_right(s)); }

inline constexpr std::string_view kName = "KMNMDF";

// A heading underlined by a blank and dashes as wide as the heading.
inline bool heading(std::string_view piece, std::string_view lname, size_t width, std::string& ERRMES) {
  if (!say(kName, piece, "\\x", "\\x", lname, " ", " ", ERRMES)) return false;
  const std::string rule = " " + std::string(width > 1 ? width - 1 : 0, '-');
  return say(kName, "%t", "\\x", "\\x", rule, " ", " ", ERRMES);
}

// The state shared by the naming steps. Without a Command file (TERMINAL)
// the names are asked at the terminal; in recovery mode (RECOVERY) a bad
// answer is asked for again.
struct Naming {
  Naming(Rxinc5& t, DataFileRun& r, const MethodSettings& s, Wqcm& cm) : T(t), R(r), S(s), CM(cm) {}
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
    const int64_t start = CM.CMST(K) < 0 ? -static_cast<int64_t>(CM.CMST(K)) : CM.CMST(K);
    CMSEP("sm", K, start + 1, CM, ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
    return true;
  }

  // Word SKIP+1 of statement K.
  bool word(int32_t K, int32_t SKIP, std::string& W, std::string& ERRMES) {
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
    if (W.size() > kNameLen) {
      if (!show(K, ERRMES)) return false;
      if (!too_long(ERRMES)) return false;
      return raise(kName, "E-File name too long", ERRMES), false;
    }
    TARGET = W;
    TARGET.resize(kNameLen, ' ');
    WQREPS("cmf", is_blank(root) ? 0 : 1, root, TARGET, ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
    TARGET.resize(kNameLen, ' ');
    return true;
  }

  // NAME, the name of a file the run writes from word VWN of statement K,
  // refused when it leads to the file the commits lock (CMLKNM).
  bool not_commit_lock(int32_t K, int32_t VWN, const std::string& NAME, std::string& ERRMES) {
    CMLKNM(K, VWN, NAME, CM, ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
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
    GICFD(W, static_cast<int32_t>(T.FLLNAM.extent()), T.FLLNAM.data(), 1, R.NUMFL, found, I, ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
    if (found != 0) return true;
    if (!show(K, ERRMES)) return false;
    if (!say(kName, "\\n \\%\\% Unknown logical file name '%t'.", "\\x", "\\x", W, " ", " ", ERRMES)) return false;
    // The names known are those of the model's Auxiliary Table file: one of
    // them changed there is as unknown as one misspelt here.
    const std::string table = host::unit_full_name(aux_table_unit());
    if (!table.empty() &&
        !say(kName, "\\n (The logical file names of the model are those of the Auxiliary Table file", "\\n    '%t'.)",
             "\\x", table, " ", " ", ERRMES))
      return false;
    return raise(kName, "E-Unknown logical file name", ERRMES), false;
  }

  // The value word VWN of the statement beginning with PHRASE, when there
  // is one (FOUND 1): W the word, K the statement.
  bool phrase_value(const std::string& phrase, int32_t vwn, int32_t& K, int32_t& found, std::string& W,
                    std::string& ERRMES) {
    int32_t ival = 0;
    float rval = 0.0f;
    K = found = 0;
    CMGNCK(phrase, K, CM, ERRMES);
    if (!is_error(ERRMES) && K != 0) CM.CMST(K) = -CM.CMST(K);
    if (!is_error(ERRMES)) CMPSC(phrase, 'c', vwn, found, W, ival, rval, CM, ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
    return true;
  }

  std::string lname(int32_t i) const { return trimmed(T.FLLNAM(i)); }
  std::string typ(int32_t i) const { return trimmed(T.FLTYP(i)); }
  std::string who(int32_t i) const {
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
      if (!other_name(FAIL, ERRMES)) return false;
    }
  }

  // The name of original or new file I, with its heading when HEAD.
  bool ask_set1(int32_t i, bool head, std::string& ERRMES) {
    const bool old = typ(i) == "old";
    if (head && !heading(old ? "\\n ORIGINAL DATA FILE WITH LOGICAL NAME '%t'" : "\\n NEW DATA FILE WITH LOGICAL NAME '%t'",
                         lname(i), lname(i).size() + (old ? 40 : 35), ERRMES))
      return false;
    std::string& target = afn(T, i, 1);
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

// Reads the naming statements and settles the names of every logical file.
bool start_naming(Naming& n, const std::string& CMFNAM, std::string& FINAME, std::string& ERRMES);
bool name_all(Naming& n, std::string& FINAME, std::string& ERRMES);

inline char& afs(Rxinc5& T, int32_t i, int32_t j) { return T.AFS(i, j, T.MMNFL); }

// Where the reading of a text data file (logical file, file set) stopped
// when another file took the read unit, as the byte position to go on from.
std::map<std::pair<int32_t, int32_t>, int64_t>& text_positions();

// The new data files (logical file numbers) opened for writing since the
// last data phase ended: until it ends their contents are incomplete.
std::set<int32_t>& new_files_in_writing();

// The final updated files this run has made empty at the start (full
// names); only these are the error exit's to delete, never a file of the
// same name that the run stopped before making.
std::vector<std::string>& made_final_updates();

// A full path for comparison: the name as the system resolves it.
std::string full_path(const std::string& name);

// Closes the file open for writing on UNIT with keep, a Header Array file
// (FMWR "h") through the check for duplicate headers. LETTER becomes KEPT,
// or "n" when the check deleted the file.
void close_written(int32_t UNIT, char FMWR, char KEPT, char* LETTER, std::string& ERRMES);

}  // namespace novek::dfiles
