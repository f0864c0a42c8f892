// Naming of the actual files of the logical data files, and the checks of
// actual names against each other, the Display file and the run's inputs.
#include "cmdfile/datafiles.h"
#include "cmdfile/datafiles_shared.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "cmdfile/access.h"
#include "cmdfile/auxfiles.h"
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

namespace novek {
namespace dfiles {

// The "not named" error: the first message names what, the second shows
// the statement form FORM (with %t for the logical name).
bool not_named(std::string_view what1, std::string_view what2, std::string_view s1, std::string_view form,
               std::string_view lname, std::string_view fail, std::string& ERRMES, bool updated = false) {
  // False is returned on every path, whether a message could not be shown or all of them were, so
  // a caller can write return not_named(...) and pass the failure straight up.
  if (!say(kName, what1, what2, "\\x", s1, " ", " ", ERRMES)) return false;
  const std::string line = "\\n  \"" + std::string(form) + "\"";
  if (!say(kName, " (Put a statement of the form", line, "\\n in your Command file.)", lname, " ", " ", ERRMES))
    return false;
  // Which files are updated is the model's: say where it says so.
  const std::string table = updated ? host::unit_full_name(aux_table_unit()) : std::string();
  // The table name is looked up only for updated files, so for an original file the string is
  // empty and this message is skipped. The same happens when the unit has no name.
  if (!table.empty() && !say(kName, " (The model's Auxiliary Table file\\n    '%t'", "\\n  says that the %s.)", "\\x",
                             table, "data of this file are updated", " ", ERRMES))
    return false;
  return raise(kName, fail, ERRMES), false;
}

// Takes the "file" statements one after another until CMGNCK returns k as 0, storing each name in
// set 1. Files that no statement mentions keep the blank name given by start_naming, which set1
// later turns into the "not named" error.
bool Naming::set1_statements(std::string& ERRMES) {
  for (;;) {
    int32_t k = 0;
    CMGNCK("file", k, CM, ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
    if (k == 0) return true;
    std::string w, name;
    int32_t i = 0;
    if (!word(k, 1, w, ERRMES) || !lookup(k, w, i, ERRMES)) return false;
    // A name that is not blank means an earlier statement filled it. This works because
    // start_naming blanks the whole name table before any statement is read.
    if (!is_blank(afn(T, i, 1))) {
      if (!show(k, ERRMES)) return false;
      if (!say(kName, "\\n \\%\\% Name of original version of file '%t'",
               "\\n  has been specified twice on the Command file.", "\\x", lname(i), " ", " ", ERRMES))
        return false;
      return raise(kName, "E-Original file name specified twice", ERRMES), false;
    }
    if (!word(k, 3, name, ERRMES) || !take_name(k, name, afn(T, i, 1), ERRMES)) return false;
    // A new file this run writes.
    if (typ(i) == "new" && T.FLSM(i) != 0 && R.DOWR != 0 && !not_commit_lock(k, 4, afn(T, i, 1), ERRMES))
      return false;
    // A "wuv" file has no original to read, so the name just stored is dropped again after the
    // message. With set 1 blank, KMDFLS and KMNTDS pass over it.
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
  // Two files of the same type may share a name as far as this test goes; what is refused is one
  // file being both "old" and "new". Files are compared with those already accepted by set1, so
  // each pair is looked at once, when the later file is reached.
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

// Fills and checks the set 1 names. All statements are read before the loop over the files, so
// their order in the Command file need not follow the file numbers. The loop then settles each
// file's name, from the table, the terminal or its statement, and compares it with the files
// accepted before it.
bool Naming::set1(std::string& ERRMES) {
  if (!terminal && !set1_statements(ERRMES)) return false;
  for (int32_t i = 1; i <= R.NUMFL; ++i) {
    // These rows need no original name: files not in use, "wuv" files, and new files when DOWR is
    // 0. They are not added to visited either, so they take no part in the conflict test.
    if (T.FLSM(i) == 0 || typ(i) == "wuv" || (typ(i) == "new" && R.DOWR == 0)) continue;
    if (typ(i) != "old" && typ(i) != "new") {
      // The kinds of the logical files are those of the Auxiliary Table file.
      damaged_unit_file(aux_table_unit(), "the kind of logical file " + std::to_string(i) + " in it is '" +
                                              std::string(trim_right(typ(i))) + "', neither 'old' nor 'new'");
      ERRMES = "E-Unexpected FLTYP";
      PERETM(kName, ERRMES);
      return false;
    }
    if (T.FLSTAT(i) != 'a') {
      // A status other than 'a' means the name is fixed by FLANAM, and it replaces whatever a
      // "file" statement put there. The resize that follows restores the fixed width of kNameLen
      // characters that the other names in the table have.
      afn(T, i, 1) = trimmed(T.FLANAM(i));
      afn(T, i, 1).resize(kNameLen, ' ');
    } else if (terminal) {
      if (!ask_set1(i, true, ERRMES)) return false;
      // Here a blank answer is valid. The file is left out of visited, as a blank name would
      // otherwise be compared with real file names.
      if (is_blank(afn(T, i, 1))) continue;  // the terminal
    } else if (is_blank(afn(T, i, 1))) {
      return not_named("\\n \\%\\% No name has been given to ", "data file with logical name '%t'.", lname(i),
                       "file %t = <file_name> ;", lname(i), "E-One data file not named", ERRMES);
    }
    // The test comes before the push, so visited holds accepted files alone and a file is never
    // compared with itself.
    if (!conflict(i, ERRMES)) return false;
    visited.push_back(i);
  }
  return true;
}

// The set-2 name of SLOT (a logical file, NUMFL+1 the extra row, NUMFL+2
// the formula-initial file) into TARGET: asked at the terminal and, but for
// the formula-initial file, compared with the earlier slots' names.
bool Naming::set2_name(int32_t slot, std::string& TARGET, std::string& ERRMES) {
  // The label does more than appear in messages: it is the key under which the slot's name is kept
  // in used, so it must differ between slots.
  const std::string whom = slot <= R.NUMFL + 1 ? who(slot) : std::string("(formula initial data)");
  for (;;) {
    if (terminal && !ask_file(TARGET, "E-Unable to open updated data file", ERRMES)) return false;
    // The formula-initial name is neither compared with the others nor recorded in used.
    if (slot == R.NUMFL + 2) return true;
    bool again = false;
    for (const auto& [earlier, ewho] : used) {
      // An entry with the slot's own label is skipped, so that naming the same slot again does not
      // clash with its previous name.
      if (ewho == whom || !same_name(earlier, TARGET, case_sensitive)) continue;
      if (!different("\\n \\%\\% Names for %s", " But you have used the same name ", "'%t'\\n  for logical files '%t'",
                     trimmed(TARGET), ewho, whom,
                     "E-Update file name problem", again, ERRMES))
        return false;
      break;
    }
    // The name was refused but may be given again. Nothing has been recorded yet, so the loop
    // starts afresh with the question.
    if (again) continue;
    // An existing entry is overwritten rather than a second one added. That keeps one name per
    // slot in used, and a name that has been given up no longer blocks others.
    auto at = std::find_if(used.begin(), used.end(), [&](const auto& u) { return u.second == whom; });
    if (at == used.end()) used.emplace_back(TARGET, whom);
    else at->first = TARGET;
    return true;
  }
}

// Names the files that receive updated data, in three groups: the logical files, the extra row for
// data read from the terminal, and the formula-initial file, whose name goes to FINAME instead of
// the table. Statements are read first, then each updated file is required to have a name.
bool Naming::set2(std::string& FINAME, std::string& ERRMES) {
  for (; !terminal;) {
    int32_t k = 0;
    CMGNCK("updated file", k, CM, ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
    if (k == 0) break;
    std::string w, name;
    int32_t i = 0, next = 0;
    if (!word(k, 2, w, ERRMES) || !lookup(k, w, i, ERRMES)) return false;
    // A new file has no earlier data to update, and is_updated is false for it whatever its other
    // flags say, so a statement for one is an error rather than just superfluous.
    if (typ(i) == "new") {
      if (!show(k, ERRMES)) return false;
      if (!say(kName, "\\n \\%\\% Logical file '%t' is a NEW file so must not",
               "\\n  produce updated version of it.", "\\x", lname(i), " ", " ", ERRMES))
        return false;
      return raise(kName, "E-Do not update NEW file ", ERRMES), false;
    }
    if (!is_blank(afn(T, i, 2))) {
      if (!show(k, ERRMES)) return false;
      if (!say(kName, "\\n \\%\\% Name of updated version of file '%t'",
               "\\n  has been specified twice on the Command file.", "\\x", lname(i), " ", " ", ERRMES))
        return false;
      return raise(kName, "E-Updated file name specified twice", ERRMES), false;
    }
    // Each of these calls needs the result of the one before it, so each is skipped once ERRMES
    // holds an error, and the single test after them covers all three.
    CMEXWD("=", 1, next, 3, k, CM, ERRMES);
    if (!is_error(ERRMES)) CMGNWC(name, k, next, next, 0, CM, ERRMES);
    if (!is_error(ERRMES)) CMEXWD(";", next, next, 0, k, CM, ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
    if (!take_name(k, trimmed(name), afn(T, i, 2), ERRMES)) return false;
    // The lock test applies to names that will be used. For a file that is not updated the name is
    // blanked just below, so testing it could stop a run over a file it never writes.
    if (is_updated(T, i) && !not_commit_lock(k, 5, afn(T, i, 2), ERRMES)) return false;
    if (!is_updated(T, i)) {
      if (!say(kName, "\\n \\%\\% For information only. Nothing read from logical file",
               " '%t' is\\n  updated so an updated version of %s.", "\\x", lname(i), "this file will not be produced",
               " ", ERRMES))
        return false;
      if (!say(kName, " [Thus a statement of the form", "\\n  \"updated file %t = ... ;\"", "\\n is not needed %s.]",
               lname(i), "in your Command file", " ", ERRMES))
        return false;
      // Blanking the name keeps a file that will not be produced out of the lists made by KMDFLS
      // and out of the Display file check.
      afn(T, i, 2) = blanks(kNameLen);
    }
  }
  if (R.FINDAT == 0) R.SUI = 0;

  for (int32_t i = 1; i <= R.NUMFL; ++i) {
    if (!is_updated(T, i)) continue;
    if (!heading("\\n UPDATED VERSION OF DATA FILE WITH LOGICAL NAME '%t'", lname(i), lname(i).size() + 50, ERRMES))
      return false;
    // This check must come before set2_name, which outside the terminal takes the name as it
    // stands and would record a blank one in used.
    if (!terminal && is_blank(afn(T, i, 2)))
      return not_named("\\n \\%\\% No name has been given to ", "updated data file with logical name '%t'.", lname(i),
                       "updated file %t = <file_name> ;", lname(i), "E-One updated data file not named", ERRMES, true);
    if (!set2_name(i, afn(T, i, 2), ERRMES)) return false;
  }
  if (R.TRMDAT != 0) {
    const int32_t x = R.NUMFL + 1;
    // start_naming guarantees only that NUMFL itself fits in MMNFL. The extra row is one further,
    // so with NUMFL equal to MMNFL it would lie outside the table; the test has to precede the
    // first use of row x.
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
      // The name is taken even when no terminal data is updated, so that a badly formed one is
      // still reported, but the lock test is left out because the name is then blanked.
      if (found != 0 && (!take_name(k, trimmed(name), afn(T, x, 2), ERRMES) ||
                         (updated && !not_commit_lock(k, 5, afn(T, x, 2), ERRMES))))
        return false;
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
      // As for the logical files, a name that will not be used is removed so that later checks do
      // not see it.
      afn(T, x, 2) = blanks(kNameLen);
    }
    if (updated && !set2_name(x, afn(T, x, 2), ERRMES)) return false;
  }
  if (R.SUI != 0) {
    if (!say(kName, "\\n FILE TO CONTAIN UPDATED VERSIONS OF DATA\\n%s", "\\x", "\\x",
             "  SET INITIALLY VIA FORMULA(INITIAL)s", " ", " ", ERRMES))
      return false;
    // At the terminal, slot NUMFL+2 makes set2_name ask for the name and return without comparing
    // it. From the Command file the name is taken directly below, and there a missing phrase is an
    // error.
    if (terminal) return set2_name(R.NUMFL + 2, FINAME, ERRMES);
    int32_t found = 0, k = 0;
    std::string name;
    if (!phrase_value("updated formula initial data =", 6, k, found, name, ERRMES)) return false;
    if (found == 0)
      return not_named("\\n \\%\\% No name has been given to the ", "file to hold updated versions of\\n%s.",
                       "   data set initially via FORMULA(INITIAL)s. ", "updated formula initial data = <file_name> ;",
                       " ", "E-Updated formula initial data file not named", ERRMES);
    if (!take_name(k, trimmed(name), FINAME, ERRMES) || !not_commit_lock(k, 6, FINAME, ERRMES)) return false;
  }
  return true;
}

// Builds the names of sets 3 to 9 as a stem followed by a suffix for the set. It collects the
// stems given in the Command file, obtains the seven suffixes, decides whether an extra row is
// needed, and leaves each row to row_names.
bool Naming::sets3to9(std::string& ERRMES) {
  for (; !terminal;) {
    int32_t k = 0;
    CMGNCK("intermediate file", k, CM, ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
    if (k == 0) break;
    std::string w, stem;
    int32_t i = 0;
    if (!word(k, 2, w, ERRMES) || !lookup(k, w, i, ERRMES)) return false;
    // Set 3 serves for the moment as the place where the stem is kept. row_names reads it from
    // there and then overwrites it with the full name, so this duplicate test is valid only while
    // the statements are being read.
    if (!is_blank(afn(T, i, 3))) {
      if (!show(k, ERRMES)) return false;
      if (!say(kName, "\\n \\%\\% Name of intermediate version of file '%t'",
               "\\n  has been specified twice on the Command file.", "\\x", lname(i), " ", " ", ERRMES))
        return false;
      return raise(kName, "E-Intermediate file name specified twice", ERRMES), false;
    }
    if (!word(k, 4, stem, ERRMES) || !take_name(k, stem, afn(T, i, 3), ERRMES)) return false;
  }

  for (int32_t j = 3; j <= kSets; ++j) {
    suffix[j] = blanks(20);
    int32_t len = 0;
    WQSUF("ud" + std::to_string(j), suffix[j], len, ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
    suffix[j].resize(static_cast<size_t>(len));
    if (j == 3) suflen = len;
    // The suffixes must have one length because row_names uses the single value suflen both to cut
    // the ending off an updated name and to shorten a stem so that every set's name fits.
    if (len != suflen) return raise(kName, "E-Suffix lengths not equal", ERRMES), false;
  }

  text_in_use = text_file_in_use(T, R.NUMFL);
  const bool gragg = trim_right(S.METHOD) == "gragg";
  // The extra row needs a reason for extra data and a reason for intermediate files. A text file
  // in use satisfies both. With EXTIF 1 and no text file, one pass, one step, no terminal or
  // formula-initial data and a method other than gragg, the second part is false and no extra row
  // is named.
  const bool extra = (R.EXTIF != 0 || text_in_use) &&
                     (S.NPASS >= 2 || R.TRMDAT != 0 || R.SUI != 0 || text_in_use || (gragg && R.UCS != 0) ||
                      S.MSTSL[0] > 1);
  if (extra) {
    TSTLEI(R.NUMFL + 1, T.MMNFL, "E 1 430", ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
  }
  const int32_t last = extra ? R.NUMFL + 1 : R.NUMFL;
  // The extra row, when there is one, comes last, after the logical files have their stems, so it
  // is the one reported when its stem clashes with theirs.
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
    // Intermediate files exist for Header Array files with data to read, and only when the run has
    // more than a single pass of one step. New files, text files and unused rows are finished
    // here.
    if (T.FLSM(i) == 0 || (typ(i) != "old" && typ(i) != "wuv") || T.FLFM(i) != 'h' || one_step) return true;
    if (!is_updated(T, i)) {
      // name_all skips set1 when USOEBC is set, so the original's name is not known. Several
      // subintervals or automatic accuracy would have to read the starting data from that
      // original, hence the error.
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
      // Nothing in the file changes between subintervals, so both starting sets can be the
      // original itself. KMDFLS and delete_unused_intermediates recognise this case by comparing
      // the names with set 1; a separate marker does not exist, so the copies must stay identical.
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
  // When EXTIF is the sole reason for the extra row, there is no updated file whose name could
  // supply a default stem.
  const bool extif_only = xrow && R.TRMDAT == 0 && R.SUI == 0 && !text_in_use;
  if (R.DOUD != 0 && !extif_only) {
    std::string source;
    if (!xrow || R.TRMDAT != 0 || R.SUI != 0) {
      source = trimmed(afn(T, i, 2));
    } else {
      // If text files are the reason for the extra row, the first one in use lends its updated
      // name. The type test is the same as in text_file_in_use.
      for (int32_t t = 1; t <= R.NUMFL; ++t) {
        if (T.FLSM(t) != 0 && T.FLFM(t) == 't' && (typ(t) == "old" || typ(t) == "wuv")) {
          source = trimmed(afn(T, t, 2));
          break;
        }
      }
    }
    // The last suflen characters are cut off whatever they are. With suflen 4, "base.upd" gives
    // "base", while a name of four characters or fewer gives no default, since the stem would be
    // empty.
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
        // The letters are shortened so that letters and digits together make five characters: row
        // 7 gives "WQXX7" and row 12 gives "WQX12", followed by an underscore and the process
        // number. A row number of five digits would leave no letter in front, which is why it is
        // refused above.
        stem = std::string("WQXXX").substr(0, 5 - digits.size()) + digits + "_" + std::to_string(::getpid());
      }
    }
    if (stem.empty()) return internal_error(kName, "E-first character cannot be part of file name", ERRMES), false;
    // The stem is cut, not the suffix, because the suffix is what tells the sets of one row apart.
    // Cutting can make two long stems equal, so the comparison with other rows has to come after
    // this step.
    if (stem.size() + static_cast<size_t>(suflen) > kNameLen) stem.resize(kNameLen - static_cast<size_t>(suflen));
    for (int32_t j = 3; j <= kSets; ++j) {
      // For set 3 this replaces the bare stem from the Command file with the full name.
      afn(T, i, j) = stem + suffix[j];
      afn(T, i, j).resize(kNameLen, ' ');
    }
    bool again = false;
    // Comparing one set is enough: every row uses the same suffix for a given set, so if the set 4
    // names differ, the stems differ and so do the names of the other sets. Rows that merely point
    // to their original are not in named and are not compared.
    for (const int32_t e : named) {
      if (e == i || !same_name(afn(T, e, 4), afn(T, i, 4), case_sensitive)) continue;
      if (!different("\\n \\%\\% Names excluding suffix for %s", " But you have used the same name excluding ",
                     "suffix '%t'\\n  for logical files '%t'", stem, who(e), who(i), "E-Intermediate file name problem",
                     again, ERRMES))
        return false;
      break;
    }
    if (again) continue;
    // A row enters the list once, and only after its stem has been accepted.
    if (std::find(named.begin(), named.end(), i) == named.end()) named.push_back(i);
    return true;
  }
}

// The state of the naming of one run: names blanked, the Command-file root
// formed (the name without a final ".cmf", any case).
bool start_naming(Naming& n, const std::string& CMFNAM, std::string& FINAME, std::string& ERRMES) {
  // Each query runs only if the one before it succeeded, and one test then reports the failure of
  // any of them.
  n.case_sensitive = case_sensitive_names(ERRMES);
  int32_t cmf_used = 0, rec = 0;
  if (!is_error(ERRMES)) WQCMDF(cmf_used, ERRMES);
  if (!is_error(ERRMES)) WQREC(rec, ERRMES);
  if (is_error(ERRMES)) return PERET(kName), false;
  n.terminal = cmf_used == 0;
  n.recovery = rec != 0;
  // Checks the table before anything is written to it. The product is formed in 64 bits so that a
  // large MMNFL cannot overflow and slip past the comparison with the real extent.
  if (n.R.NUMFL < 0 || n.R.NUMFL > n.T.MMNFL || static_cast<int64_t>(n.T.MMNFL) * kSets > n.T.AFN.extent())
    return internal_error(kName, "E-NUMFL problem", ERRMES), false;
  const std::string cmf = n.terminal ? std::string() : trimmed(CMFNAM);
  // For example "run1.CMF" gives the root "run1". A name that is just ".cmf" is not longer than
  // four characters, so it forms no root, and neither does a name with another ending.
  if (cmf.size() > 4 && same_name(cmf.substr(cmf.size() - 4), ".cmf", false)) n.root = cmf.substr(0, cmf.size() - 4);
  // Every slot is blanked, used or not, because a blank name is how the later steps recognise that
  // no name has been given yet.
  for (auto& name : n.T.AFN.v) name = blanks(kNameLen);
  FINAME = blanks(kNameLen);
  if (n.R.FINDAT == 0) n.R.SUI = 0;
  return true;
}

// Runs the naming steps in the order their results are needed: row_names copies set 1 names for
// files that are not updated and derives default stems from set 2 names, so sets 3 to 9 come last.
// Each step depends on run flags and stops the rest when it fails.
bool name_all(Naming& n, std::string& FINAME, std::string& ERRMES) {
  const DataFileRun& R = n.R;
  if (R.NUMFL == 0 && R.EXTIF == 0) return true;
  if (R.USOEBC == 0 && !n.set1(ERRMES)) return false;
  if (R.UPDCAP != 0 && R.DOUD != 0 && !n.set2(FINAME, ERRMES)) return false;
  if (R.UPDCAP != 0 && R.DOSIM != 0 && !n.sets3to9(ERRMES)) return false;
  return true;
}

// A full path for comparison: the name as the system resolves it.
std::string full_path(const std::string& name) { return host::resolved_name(name); }

}  // namespace dfiles

using namespace dfiles;

// Sets every file letter to 'n', the state that the closing routines also give to a file they have
// deleted. The loop stops at the extent of AFS if that is smaller than MMNFL times kSets.
void KMIAFS(int32_t MMNFL, Store<char>& AFS, std::string& ERRMES) {
  (void)ERRMES;
  const int64_t n = static_cast<int64_t>(MMNFL) * kSets;
  for (int64_t k = 1; k <= n && k <= AFS.extent(); ++k) AFS(k) = 'n';
}

// Checks that a name exists for file LFNO in set FSNO before a caller opens it, as KMCDF does. It
// returns without a message when the name is there; a blank one is treated as an internal error,
// since naming should have filled it.
void KMCFN(int32_t MMNFL, const Store<std::string>& AFN, int32_t LFNO, int32_t FSNO, std::string& ERRMES) {
  if (LFNO < 1 || LFNO > MMNFL || static_cast<int64_t>(MMNFL) * kSets > AFN.extent())
    return internal_error("KMCFN", "E-ARG1 problem", ERRMES);
  if (FSNO < 1 || FSNO > kSets) return internal_error("KMCFN", "E-ARG2 problem", ERRMES);
  // The table is stored set by set, and v counts from 0. With MMNFL 10, file 3 of set 2 is at (3 -
  // 1) + 10 * (2 - 1) = 12.
  const std::string& name = AFN.v[static_cast<size_t>((LFNO - 1) + static_cast<int64_t>(MMNFL) * (FSNO - 1))];
  if (!is_blank(name)) return;
  WQTOG('t', 0, "\\n [AFN(%i,%i) is blank.]", "\\x", "\\x", " ", " ", " ", LFNO, FSNO, 0.0f, 0.0f, ERRMES);
  if (is_error(ERRMES)) return PERET("KMCFN");
  internal_error("KMCFN", "E-AFN problem", ERRMES);
}

// A "wuv" file counts as updated whatever FLUDST says, as it exists to hold updated values. An
// "old" file needs FLUDST 'y', and a new or unused file is never updated.
bool is_updated(const Rxinc5& T, int32_t I) {
  const std::string_view typ = trim_right(T.FLTYP(I));
  return T.FLSM(I) != 0 && (typ == "old" || typ == "wuv") && (T.FLUDST(I) == 'y' || typ == "wuv");
}

// New text files do not count, as they are written and not read for starting data. With NUMFL 0
// the answer is false.
bool text_file_in_use(const Rxinc5& T, int32_t NUMFL) {
  for (int32_t i = 1; i <= NUMFL; ++i) {
    const std::string_view typ = trim_right(T.FLTYP(i));
    if (T.FLSM(i) != 0 && T.FLFM(i) == 't' && (typ == "old" || typ == "wuv")) return true;
  }
  return false;
}

// Compares the Display file's name with every name in the table and stops at the first match.
// Names are compared as they are spelled, unlike in KMFCLS, which resolves them to full paths
// first.
void KMNTDS(int32_t MMNFL, int32_t NUMFL, const Rxinc5& T, int32_t DSPFLG, const std::string& DSPF, int32_t LDSPF,
            std::string& ERRMES) {
  if (DSPFLG == 0) return;
  const bool cs = case_sensitive_names(ERRMES);
  for (int32_t i = 1; i <= MMNFL; ++i) {
    for (int32_t j = 1; j <= kSets; ++j) {
      const std::string& name = afn(T, i, j);
      if (is_blank(name)) continue;
      // The length is tested before it is used to cut DSPF. Since blank names are skipped above, a
      // bad length goes unreported when the table holds no names.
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
        // Rows beyond NUMFL hold data that does not come from a logical file, so they have no
        // original and a set 1 name there means the table is inconsistent.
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
  // name_all depends on the blanked names and the flags set by start_naming, so it must not run if
  // that fails. The outcome reaches the caller through ERRMES alone.
  if (start_naming(n, CMFNAM, FINAME, ERRMES)) name_all(n, FINAME, ERRMES);
}

void KMDFLS(const Rxinc5& T, int32_t NUMFL, const std::string& FINAME, std::vector<RunFile>& INPUTS,
            std::vector<RunFile>& OUTPUTS) {
  // The extra row is included when the table has room for it. If it was never named, its blank
  // names are skipped below.
  const int32_t rows = std::min(NUMFL + 1, T.MMNFL);
  for (int32_t i = 1; i <= rows; ++i) {
    const std::string who =
        i <= NUMFL ? "data file with logical name '" + trimmed(T.FLLNAM(i)) + "'" : std::string("extra data file");
    for (int32_t j = 1; j <= kSets; ++j) {
      const std::string name = trimmed(afn(T, i, j));
      if (name.empty()) continue;
      // Sets 8 and 9 with the name of set 1 are the original under another set number. Listing
      // them as outputs would make KMFCLS report the file as clashing with itself.
      const bool original = j == 1 || ((j == 8 || j == 9) && name == trimmed(afn(T, i, 1)));
      if (original && i <= NUMFL && trim_right(T.FLTYP(i)) == "old") {
        // The original is added for set 1 only, so a file that also stands in sets 8 and 9 appears
        // once among the inputs.
        if (j == 1) INPUTS.push_back({"original " + who, name});
        continue;
      }
      const char* kind = j == 1 ? "new " : j == 2 ? "updated " : "intermediate ";
      // The last value marks sets 3 and above as scratch files, which KMFCLS then requires to be
      // regular files or not to exist yet.
      OUTPUTS.push_back({kind + who, name, j >= 3});
    }
  }
  if (!is_blank(FINAME)) OUTPUTS.push_back({"file of updated formula-initial data", trimmed(FINAME)});
}

void KMFCLS(const std::vector<RunFile>& INPUTS, const std::vector<RunFile>& OUTPUTS, std::string& ERRMES) {
  const bool cs = case_sensitive_names(ERRMES);
  if (is_error(ERRMES)) return PERET("KMFCLS");
  // Resolved names catch different spellings of one path, even for files not yet made. The second
  // test catches one file reached by two names, such as hard links. It reports an error in ec when
  // the files do not exist, and that counts as no clash.
  auto clash = [&](const std::string& a, const std::string& b) {
    if (same_name(full_path(a), full_path(b), cs)) return true;
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec) && !ec;
  };
  // The messages are written before the log is withdrawn, and the error is raised last, so that
  // the steps in between can still test ERRMES for failures of their own.
  auto refuse = [&](const RunFile& out, const RunFile& other) {
    WQTOG('t', 0, "\\n \\%\\% The %t '%t'", "\\n  is the same file as the %t.", "\\x", out.caption, out.name,
          other.caption, 0, 0, 0.0f, 0.0f, ERRMES);
    if (is_error(ERRMES)) return PERET("KMFCLS");
    WQTO(" Give these files different names and run again.", ERRMES);
    if (is_error(ERRMES)) return PERET("KMFCLS");
    // Nothing stays written under a name the check refuses.
    if (out.log || other.log) withdraw_log_file(ERRMES);
    if (is_error(ERRMES)) return PERET("KMFCLS");
    raise("KMFCLS", "E-File name clash", ERRMES);
  };
  // A scratch file is the run's own: a name that holds anything but a
  // regular file (a device is never written into and read back as the
  // run's scratch data) is refused before anything is written.
  for (const RunFile& out : OUTPUTS) {
    if (!out.scratch) continue;
    host::FileKind kind = host::FileKind::none;
    // A name whose kind cannot be found out passes here, as do a missing file and a regular one.
    // What remains is a name that certainly holds something else.
    if (host::file_kind(out.name, kind) != 0 || kind == host::FileKind::none || kind == host::FileKind::regular)
      continue;
    WQTOG('t', 0, "\\n \\%\\% The name '%t' of the %t", "\\n  stands for a %t, not a regular file:",
          "\\n  the run's scratch files are regular files of its own.", out.name, out.caption,
          host::file_kind_text(kind), 0, 0, 0.0f, 0.0f, ERRMES);
    if (is_error(ERRMES)) return PERET("KMFCLS");
    WQTO(" Remove it or give the run's files other names, and run again.", ERRMES);
    if (is_error(ERRMES)) return PERET("KMFCLS");
    return raise("KMFCLS", "E-Scratch file name not a regular file", ERRMES);
  }
  // Each output is compared with all inputs and with the outputs before it, so every pair of
  // outputs is tested once: with three, the pairs are 1-0, 2-0 and 2-1. Inputs are not compared
  // with each other, since reading one file twice does no harm to it.
  for (size_t o = 0; o < OUTPUTS.size(); ++o) {
    for (const RunFile& in : INPUTS)
      if (clash(OUTPUTS[o].name, in.name)) return refuse(OUTPUTS[o], in);
    for (size_t p = 0; p < o; ++p)
      if (clash(OUTPUTS[o].name, OUTPUTS[p].name)) return refuse(OUTPUTS[o], OUTPUTS[p]);
  }
}

}  // namespace novek
