/*
 * Opens files by name for the rest of the program and explains to the user why an open failed.
 * OPSFPN does the central work: it checks the request, converts an old binary file where needed,
 * opens it through OPSEQ, echoes its name and reads its creation information. OPSFL wraps it in a
 * loop that takes or asks for a name, adds a suffix and may try again, and the short openers after
 * it call that loop with fixed arguments. Direct-access files take their own path through OPDPFN.
 * A file that can't be opened usually leaves OPENED at 0 with no error, so callers look at both
 * ERRMES and OPENED.
 */
#include "files/openers.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "files/convert.h"
#include "files/creationreader.h"
#include "files/openseq.h"
#include "files/units.h"
#include "host/hostfile.h"
#include "runctl/answers.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/runcontrol.h"
#include "runctl/text.h"

namespace novek {

namespace {

// Longest name OPSFPN accepts, temporary copies aside, and the width of the field it hands to
// WQCVBF.
constexpr size_t kNoteNameLength = 511;
// Longest name OPSFL takes from NAME or from the user, counted before the suffix is added.
constexpr size_t kAnswerLength = 200;

// One note serves all units. An OPSFPN call that passes its first checks overwrites it, so it has
// to be read before the next file is opened.
ConversionNote& note() {
  static ConversionNote n{'n', std::string()};
  return n;
}

std::string lower(std::string_view s) {
  std::string r(s);
  // The cast to unsigned char is needed because tolower is undefined for negative values, which a
  // plain char can hold for characters beyond ASCII.
  for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

// Status word: "o", "n", "w", "nk", or empty when STATUS is none of the four.
std::string status_word(const std::string& STATUS) {
  const std::string s = lower(trim_right(STATUS));
  if (s == "old") return "o";
  if (s == "new") return "n";
  if (s == "wro") return "w";
  if (s == "nwk") return "nk";
  return std::string();
}

// Kind letter: 'h', 'f', 'u', 'p', or 0.
char kind_letter(const std::string& TYPE) {
  const std::string t = lower(trim_right(TYPE));
  if (t == "header") return 'h';
  if (t == "formatted") return 'f';
  if (t == "unformatted") return 'u';
  if (t == "print") return 'p';
  return 0;
}

// Turns a letter from kind_letter back into the TYPE word. Whatever is not h, f or u gives
// "print", so a kind of 0 must be refused before this is called.
const char* kind_type(char kind) {
  switch (kind) {
    case 'h':
      return "header";
    case 'f':
      return "formatted";
    case 'u':
      return "unformatted";
    default:
      return "print";
  }
}


// The explanation of a failed open. Where the opener has said the reason,
// the line names the file that failed, whole, and the guesses at a reason
// are left out.
void explain(const std::string& status, const std::string& given, std::string& ERRMES) {
  // The failure details are fetched without naming a unit, so this belongs directly after the open
  // that failed.
  const int32_t code = open_failure_code();
  const bool reason_said = !open_failure_name().empty();
  const std::string& name = reason_said ? open_failure_name() : given;
  if (trim_right(name).empty()) {
    // Nothing was opened, nothing is in use: the name is missing.
    WQTO1(status == "n" || status == "nk" ? "\\n **UNABLE TO OPEN NEW FILE \\b'%t'." : "\\n **UNABLE TO OPEN FILE \\b'%t'.",
          name, 0, ERRMES);
    if (!is_error(ERRMES)) WQTO(" The file name is blank.", ERRMES);
    return;
  }
  if (code == 4 || code == 5) {
    // The name stands for no regular file, or the file is one the run
    // must not read or replace: the opener has said so.
    WQTO1(status == "n" || status == "nk" ? "\\n **UNABLE TO OPEN NEW FILE \\b'%t'." : "\\n **UNABLE TO OPEN FILE \\b'%t'.",
          name, 0, ERRMES);
    return;
  }
  if (status == "n" || status == "nk") {
    WQTO1("\\n **UNABLE TO OPEN NEW FILE \\b'%t'.", name, 0, ERRMES);
    if (is_error(ERRMES) || reason_said) return;
    if (code == 2) {
      WQTO1(" It seems that the existing version of this file\\n%s",
            "  may be in use in another application.", 0, ERRMES);
      if (is_error(ERRMES)) return;
      WQTO1(" If so, you will need to close the file in \\n%s.",
            "  that application before proceeding here", 0, ERRMES);
    } else if (code == 3) {
      WQTO1(" Unable to write to new file \\n%s", name, 0, ERRMES);
      if (is_error(ERRMES)) return;
      WQTO1(" Is this file open in another application or\\n%s",
            " is writing not permitted in this directory?", 0, ERRMES);
    } else {
      WQTO2("\\n This may be because this is not a legal file name, or",
            "\\n an existing version of this file may be in use\\n%s\\n%s",
            " in another application. If so, you will need to close the",
            " file in that application before proceeding here.", 0, 0, ERRMES);
    }
    return;
  }
  // These three codes get the wording for a file that exists: 1 for one in use, 21 and 22 for the
  // wrong framing. Other codes of an old or wro file go on to the general message below, which
  // leaves open whether the file is there.
  if (code == 1 || code == 21 || code == 22) {
    WQTO1("\\n **UNABLE TO OPEN EXISTING FILE \\b'%t'.", name, 0, ERRMES);
    if (is_error(ERRMES) || reason_said) return;
    if (code == 1) {
      WQTO1(" It seems that the file may be in use in %s.", "another application", 0, ERRMES);
      if (is_error(ERRMES)) return;
      WQTO1(" If so, you will need to close the file in \\n%s.",
            "  that application before proceeding here", 0, ERRMES);
    } else if (code == 21) {
      WQTO2("This file is a count-framed binary file. You need to %t",
            "\\n to a length-framed binary file before this program %t.", "convert it", "read it",
            0, 0, ERRMES);
    } else {
      WQTO2("This file is a length-framed binary file. You need to %t",
            "\\n to a count-framed binary file before this program %t.", "convert it", "read it",
            0, 0, ERRMES);
    }
    return;
  }
  WQTO1("\\n **UNABLE TO OPEN FILE \\b'%t'.", name, 0, ERRMES);
  if (is_error(ERRMES) || reason_said) return;
  WQTO2("\\n This may be because this file does not exist, or",
        "\\n  because this is not a legal file name,\\n%s\\n%s",
        "  or an existing version of this file may be in use",
        "  in another application. If so, you will need to", 0, 0, ERRMES);
  if (is_error(ERRMES)) return;
  WQTO1("  close the file in that application before\\n%s", "  proceeding here.", 0, ERRMES);
  // The system's reason, where it has one (a file that is not there).
  if (const int32_t status = open_failure_status(); status != 0 && !is_error(ERRMES))
    WQTO1("   (%t)", host::io_message(status), 0, ERRMES);
}

// The message for a name that does not fit its field.
void too_long(const std::string& name, size_t length, size_t limit, std::string& ERRMES) {
  WQTO2("\\n \\%\\% The file name \\b'%t' is too long:",
        "\\n  it has %i characters, but at most %i fit here.", name, " ",
        static_cast<int32_t>(length), static_cast<int32_t>(limit), ERRMES);
}

// A file to be created must not be one that the run has open on another
// unit: creating it would delete it while it is still being read or
// written. True (with the error reported for routine) when it is.
bool open_elsewhere(const char* routine, const std::string& name, int32_t unit, std::string& ERRMES) {
  // A negative result means that no unit has the file. The same unit is let through, so a unit can
  // create anew the file it already holds.
  const int other = host::unit_of_file(name);
  if (other < 0 || other == unit) return false;
  // A device is written in place and never deleted: several units may
  // write to it.
  host::FileKind kind = host::FileKind::none;
  if (host::file_kind(name, kind) == 0 && kind == host::FileKind::device) return false;
  WQTO1("\\n \\%\\% Cannot create the new file \\b'%t':", name, 0, ERRMES);
  if (!is_error(ERRMES))
    WQTO("  this file is already in use in this run and would be deleted.", ERRMES);
  // An error raised while writing the message is kept and passed on; only otherwise is the error
  // for the open file set. Either way the result is true and the caller must return.
  if (is_error(ERRMES)) {
    PERET(routine);
    return true;
  }
  ERRMES = "E-New file is already open in this run";
  PERETM(routine, ERRMES);
  return true;
}

}  // namespace

const ConversionNote& conversion_note() { return note(); }

void say_not_opened(const std::string& NAME, std::string& ERRMES) {
  const std::string given(trim_right(NAME));
  // Nothing is said when an error message has already been marked or the name is blank, which
  // avoids a second message about the same failure.
  if (error_message_marked() || given.empty()) return;
  const std::string full = host::resolved_name(given);
  const int32_t status = open_failure_status();
  if (status != 0)
    // The reason first: a long name goes to the next line, the reason stays.
    WQTO2("\\n \\%\\% Unable to open the file (%t):", "\\b '%t'.", host::io_message(status), full, 0, 0, ERRMES);
  else
    WQTO1("\\n \\%\\% Unable to open the file \\b'%t'.", full, 0, ERRMES);
}

// Opens one sequential file under exactly the name given. STATUS and TYPE are reduced to short
// codes that steer the rest: old binary files may be swapped for a converted copy, new files are
// checked against those already open, and old files have their creation information read.
void OPSFPN(int32_t LUNIT, const std::string& NAME, const std::string& STATUS,
            const std::string& TYPE, int32_t RECLIN, int32_t& RECLOUT, int32_t& OPENED,
            std::string& ERRMES) {
  static const char* kName = "OPSFPN";
  const std::string status = status_word(STATUS);
  const char kind = kind_letter(TYPE);
  if (status.empty() || kind == 0) {
    ERRMES = "E-UNEXPECTED STATUS OR TYPE";
    PERETM(kName, ERRMES);
    return;
  }
  // A print file can only be created, so it goes with the status new or nwk.
  if (kind == 'p' && (status == "o" || status == "w")) {
    ERRMES = "E--PRINT FILES CANNOT BE OLD FILES";
    PERETM(kName, ERRMES);
    return;
  }
  OPENED = 0;
  const bool binary = kind == 'h' || kind == 'u';
  const std::string name(trim_right(NAME));

  // This has to come before OPSEQ, since creating the file would already have removed the one in
  // use.
  if ((status == "n" || status == "nk") && open_elsewhere(kName, name, LUNIT, ERRMES)) return;

  ConversionNote& n = note();
  // Reset before the length check, so that an early return can't leave the mark of an earlier
  // conversion.
  n.converted = 'n';
  // The run's own temporary copies are kept under their whole names,
  // however long the folder TEMP names.
  if (name.size() > kNoteNameLength && !is_temporary_copy(name)) {
    too_long(name, name.size(), kNoteNameLength, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    // No error is set for a name that is too long. OPENED stays 0, which lets OPSFL ask for
    // another name, and the note is emptied because it describes no file.
    n.name.clear();
    return;
  }
  n.name = name;
  // Only an old file has contents to convert, and only header and unformatted files have record
  // framing, so other requests skip this step.
  if (status == "o" && binary && !name.empty()) {
    int32_t converted = 0;
    std::string open_name = blanks(kNoteNameLength);
    WQCVBF(name, converted, open_name, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    if (converted) {
      n.converted = 'y';
      // From here on the converted copy is the file in use: OPSEQ opens n.name, while name still
      // holds what the caller gave.
      n.name = std::string(trim_right(open_name));
    }
  }

  OPSEQ(LUNIT, n.name, status == "o" ? "old" : status == "w" ? "wro" : status == "n" ? "new" : "nwk",
        binary ? "unformatted" : "formatted", RECLIN, RECLOUT, OPENED, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  if (!OPENED) {
    // The name as given is passed, not the converted one; explain replaces it when the opener has
    // recorded the name that failed. The failure itself is no error, so the caller sees it in
    // OPENED.
    explain(status, name, ERRMES);
    if (is_error(ERRMES)) PERET(kName);
    OPENED = 0;
    return;
  }

  int32_t efo = 0, eci = 0;
  // efo decides whether the file's name is echoed. eci counts only together with efo: the creation
  // reader gets 1 when both are set and otherwise 0, but it is called in either case.
  WQEFO(efo, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  WQECI(eci, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  if (status == "n" || status == "nk") {
    if (efo) {
      WQIEFN(0, LUNIT, "Opened new file", ERRMES);
      if (is_error(ERRMES)) return PERET(kName);
    }
  } else if (status == "o") {
    if (efo) {
      WQIEFN(0, LUNIT, "Opened existing file", ERRMES);
      if (is_error(ERRMES)) return PERET(kName);
    }
    const CreationReader read_creation = creation_reader();
    // The reader is installed at start-up by register_headerarray_services; without that, opening
    // an old file ends here.
    if (read_creation == nullptr) return internal_error(kName, "E-Creation reader not registered", ERRMES);
    // The reader gets an error text of its own, so that its failure can be turned into a warning
    // and does not reach the caller as an error in ERRMES.
    std::string scratch;
    read_creation(LUNIT, kind_type(kind), efo && eci ? 1 : 0, 0, scratch);
    if (is_error(scratch)) {
      // Unreadable creation information is a warning: the file stays open
      // and usable, and is read from its start.
      int32_t one = 1;
      WQWRN("in", one);
      WQTO1("\\n  \\%\\% WARNING. Problem in reading the %s.", "Creation Information from this file.",
            0, ERRMES);
      if (is_error(ERRMES)) return PERET(kName);
      if (kind == 'h') {
        WQTO("    (Is this file really a Header Array file?)", ERRMES);
        if (is_error(ERRMES)) return PERET(kName);
      }
      WQTO(" Despite that, continue executing the program.", ERRMES);
      if (is_error(ERRMES)) return PERET(kName);
      WQREW(LUNIT, ERRMES);
      if (is_error(ERRMES)) return PERET(kName);
      // The caller is told through a text starting with W, which is not an error, and a message
      // already standing in ERRMES is left alone. OPENED keeps the value from OPSEQ.
      if (ERRMES.empty() || ERRMES[0] == ' ') ERRMES = "W-Problem reading Creation Information";
      return;
    }
    // Reading the creation information moves the file, so a header file is put back to its start.
    // The other kinds stay where the reader left them.
    if (kind == 'h') {
      WQREW(LUNIT, ERRMES);
      if (is_error(ERRMES)) return PERET(kName);
    }
  } else {
    if (efo) {
      WQIEFN(0, LUNIT, "Opened, for writing, file", ERRMES);
      if (is_error(ERRMES)) return PERET(kName);
    }
    if (kind == 'h') {
      WQREW(LUNIT, ERRMES);
      if (is_error(ERRMES)) return PERET(kName);
    }
  }
}

// OPSFPN for callers with no interest in record lengths: it passes 0 for RECLIN and drops RECLOUT.
void OPFLPN(int32_t LUNIT, const std::string& NAME, const std::string& STATUS,
            const std::string& TYPE, int32_t& OPENED, std::string& ERRMES) {
  int32_t reclout = 0;
  OPSFPN(LUNIT, NAME, STATUS, TYPE, 0, reclout, OPENED, ERRMES);
  if (is_error(ERRMES)) PERET("OPFLPN");
}

void OPDPFN(int32_t LUNIT, const std::string& NAME, const std::string& STATUS,
            const std::string& TYPE, int32_t NCHAR, int32_t NWORDA, int32_t NWORDB,
            int32_t& OPENED, std::string& ERRMES) {
  static const char* kName = "OPDPFN";
  const std::string status = status_word(STATUS);
  const char kind = kind_letter(TYPE);
  // Narrower than OPSFPN: a direct-access file can be old or new only, and formatted or
  // unformatted only, so wro, nwk, header and print are refused.
  if ((status != "o" && status != "n") || (kind != 'f' && kind != 'u')) {
    ERRMES = "E-UNEXPECTED STATUS OR TYPE";
    PERETM(kName, ERRMES);
    return;
  }
  const std::string name(trim_right(NAME));
  if (status == "n" && open_elsewhere(kName, name, LUNIT, ERRMES)) return;
  OPDIR(LUNIT, name, status == "o" ? "old" : "new", kind == 'f' ? "formatted" : "unformatted",
        NCHAR, NWORDA, NWORDB, OPENED, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  if (!OPENED) {
    // Where OPDIR has said the reason, the file that failed is named whole
    // and the guesses at a reason are left out.
    const bool reason_said = !open_failure_name().empty();
    WQTO1("\\n **UNABLE TO OPEN FILE \\b'%t'.", reason_said ? open_failure_name() : name, 0, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    if (reason_said) return;
    WQTO2("\\n This may be because this file does not exist, or",
          "\\n  because this is not a legal file name, or\\n%s",
          "   for one of several other reasons.", " ", 0, 0, ERRMES);
    if (is_error(ERRMES)) PERET(kName);
    return;
  }
  int32_t efo = 0;
  WQEFO(efo, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  if (efo) {
    WQIEFN(0, LUNIT, status == "n" ? "Opened new file" : "Opened existing file", ERRMES);
    if (is_error(ERRMES)) PERET(kName);
  }
}

// Each round of the loop gets a name, adds the suffix and calls OPSFPN. It ends with an open file,
// with an error, or with OPENED at 0 when the name was given or the user does not go on. LUSNAM
// returns the full name last tried and NLF its length.
void OPSFL(int32_t LUNIT, int32_t NAMEGIVEN, const std::string& NAME, const std::string& STATUS,
           const std::string& TYPE, int32_t SUFFIXGIVEN, const std::string& SUFFIX,
           int32_t DEFGIVEN, const std::string& DEFNM, int32_t RECLIN, int32_t& RECLOUT,
           std::string& LUSNAM, int32_t& NLF, int32_t ESSENTIAL, int32_t& OPENED,
           std::string& ERRMES) {
  static const char* kName = "OPSFL";
  if (LUSNAM.empty()) LUSNAM = blanks(256);
  // The length of LUSNAM on entry is the limit for name plus suffix, so a caller sets it by the
  // size of the string it passes. An empty string is widened to 256.
  const size_t L = LUSNAM.size();
  store(LUSNAM, "");
  NLF = 1;
  OPENED = 0;
  size_t ls = 0;
  const std::string suffix(trim_right(SUFFIX));
  if (SUFFIXGIVEN) {
    ls = suffix.size();
    // A suffix that was announced but is blank is a mistake of the calling code, not of the user,
    // hence an internal error.
    if (ls < 1) return internal_error(kName, "E-Invalid SUFFIX", ERRMES);
  }
  bool offer_default = DEFGIVEN != 0;
  const std::string defnm(trim_right(DEFNM));
  for (;;) {
    std::string answer;
    bool failed = false;  // the answer cannot be opened (counts as a failed open)
    if (NAMEGIVEN) {
      answer = std::string(trim_right(NAME));
      if (answer.size() > kAnswerLength) {
        too_long(answer, answer.size(), kAnswerLength, ERRMES);
        if (is_error(ERRMES)) return PERET(kName);
        ERRMES = "E-NAME too long";
        PERETM(kName, ERRMES);
        return;
      }
    } else {
      if (!SUFFIXGIVEN) {
        WQTO("\\n Input the full name (INCLUDING suffix) of this file.", ERRMES);
      } else {
        WQTO("\\n Input the full name (excluding suffix) of this file.", ERRMES);
        if (is_error(ERRMES)) return PERET(kName);
        WQTO2("  (The suffix '%s' will be ", "appended automatically to your input.)", suffix, " ",
              0, 0, ERRMES);
      }
      if (is_error(ERRMES)) return PERET(kName);
      if (offer_default) {
        if (defnm.empty()) return internal_error(kName, "E-Unexpected DEFNM", ERRMES);
        // The default is checked before it is offered, so the user is not invited to accept a name
        // that could not fit.
        if (SUFFIXGIVEN && ls + defnm.size() > L)
          return internal_error(kName, "E-DEFNM plus SUFFIX too long", ERRMES);
        WQTO1("   Enter a CARRIAGE-RETURN to use the name \\b   '%t'.", defnm, 0, ERRMES);
        if (is_error(ERRMES)) return PERET(kName);
      }
      std::string resp = blanks(kAnswerLength);
      WQINCS(resp, ERRMES);
      if (is_error(ERRMES)) return PERET(kName);
      // An empty answer means the default only while one is on offer. Once it is withdrawn, the
      // same answer falls into the next case, since it begins with a blank, and is refused.
      if (offer_default && is_blank(resp)) {
        answer = defnm;
      } else if (!offer_default && resp[0] == ' ') {
        WQTO(" Filenames should not begin with a blank character.", ERRMES);
        if (is_error(ERRMES)) return PERET(kName);
        failed = true;
      } else {
        answer = std::string(trim_right(resp));
      }
    }
    // Typing the default name in full counts the same as accepting it with an empty line.
    const bool was_default = !NAMEGIVEN && offer_default && answer == defnm && !failed;

    if (!failed) {
      const size_t la = answer.size();
      const size_t need = la + (SUFFIXGIVEN ? ls : 0);
      // With a LUSNAM of 40 characters and a suffix of 4, a name of 36 fits exactly, while one of
      // 37 needs 41 and is refused.
      if (need > L) {
        // Never cut a name to fit: refuse it.
        too_long(answer + (SUFFIXGIVEN ? suffix : std::string()), need, L, ERRMES);
        if (is_error(ERRMES)) return PERET(kName);
        if (NAMEGIVEN) {
          ERRMES = SUFFIXGIVEN ? "E-NAME plus SUFFIX too long" : "E-NAME too long";
          PERETM(kName, ERRMES);
          return;
        }
        // A typed name that is too long counts as a failed open and may be asked for again. A name
        // passed in NAME would be the same each time, so that case has ended in an error above.
        failed = true;
      } else {
        const std::string full = answer + (SUFFIXGIVEN ? suffix : std::string());
        store(LUSNAM, full);
        // NLF is at least 1, even for a blank name, so it can serve as the length of a substring.
        NLF = static_cast<int32_t>(std::max<size_t>(full.size(), 1));
        OPSFPN(LUNIT, full, STATUS, TYPE, RECLIN, RECLOUT, OPENED, ERRMES);
        if (is_error(ERRMES)) return PERET(kName);
        if (OPENED) return;
      }
    }
    // The run ends here: the file it could not open is named.
    auto say_why = [&]() {
      // When failed is set, the user has already been told what is wrong with the answer and no
      // open was tried. The result is false if writing the message raised an error, which must
      // then not be overwritten.
      if (!failed) say_not_opened(std::string(trim_right(LUSNAM)), ERRMES);
      return !is_error(ERRMES);
    };
    if (ESSENTIAL) {
      if (!say_why()) return PERET(kName);
      ERRMES = "E-Unable to open an essential file";
      PERETM(kName, ERRMES);
      return;
    }
    int32_t rec = 1;
    WQREC(rec, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    // Outside recovery mode there is no second try, even when the name was typed.
    if (!rec) {
      if (!say_why()) return PERET(kName);
      ERRMES = "E-Unexpected input in non-recovery mode";
      PERETM(kName, ERRMES);
      return;
    }
    // A name given by the caller is not replaced by a question: the call returns with OPENED at 0
    // and no error.
    if (NAMEGIVEN) return;
    int32_t yes = 0;
    WQDFNM(yes, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    if (!yes) return;
    // A default that failed is not offered again, so the next round insists on a typed name.
    if (was_default) offer_default = false;
  }
}

// Asks for the full name, suffix included, with no default; the file is not essential, so the user
// may give up.
void OPFILE(int32_t LUNIT, const std::string& STATUS, const std::string& TYPE, std::string& LUSNAM,
            int32_t& OPENED, std::string& ERRMES) {
  int32_t reclout = 0, nlf = 0;
  OPSFL(LUNIT, 0, " ", STATUS, TYPE, 0, " ", 0, " ", 0, reclout, LUSNAM, nlf, 0, OPENED, ERRMES);
  if (is_error(ERRMES)) PERET("OPFILE");
}

// Like OPFILE, but the user types the name without SUFFIX, which is added here.
void OPAPPS(int32_t LUNIT, const std::string& STATUS, const std::string& TYPE,
            const std::string& SUFFIX, std::string& LUSNAM, int32_t& OPENED, std::string& ERRMES) {
  int32_t reclout = 0, nlf = 0;
  OPSFL(LUNIT, 0, " ", STATUS, TYPE, 1, SUFFIX, 0, " ", 0, reclout, LUSNAM, nlf, 0, OPENED, ERRMES);
  if (is_error(ERRMES)) PERET("OPAPPS");
}

// Offers DEFNM for an empty answer. The suffix is added to the default as well, so DEFNM must not
// include it when SUFFIXGIVEN is set.
void OPSFOD(int32_t LUNIT, const std::string& DEFNM, const std::string& STATUS,
            const std::string& TYPE, int32_t SUFFIXGIVEN, const std::string& SUFFIX,
            std::string& LUSNAM, int32_t& OPENED, std::string& ERRMES) {
  int32_t reclout = 0, nlf = 0;
  OPSFL(LUNIT, 0, " ", STATUS, TYPE, SUFFIXGIVEN, SUFFIX, 1, DEFNM, 0, reclout, LUSNAM, nlf, 0,
        OPENED, ERRMES);
  if (is_error(ERRMES)) PERET("OPSFOD");
}

// Takes NAME plus SUFFIX and asks the user nothing. Since ESSENTIAL is 0, a file that can't be
// opened in recovery mode gives OPENED = 0 and no error.
void OPFLPS(int32_t LUNIT, const std::string& STATUS, const std::string& TYPE,
            const std::string& NAME, const std::string& SUFFIX, std::string& LUSNAM,
            int32_t& OPENED, std::string& ERRMES) {
  int32_t reclout = 0, nlf = 0;
  OPSFL(LUNIT, 1, NAME, STATUS, TYPE, 1, SUFFIX, 0, " ", 0, reclout, LUSNAM, nlf, 0, OPENED,
        ERRMES);
  if (is_error(ERRMES)) PERET("OPFLPS");
}

// Writes a line such as (Opened new file 'x'.) to the terminal when OUTUNIT is 0, and otherwise to
// the print file on that unit, with an exclamation mark in front. The name is taken from the unit,
// so the file must already be open.
void WQIEFN(int32_t OUTUNIT, int32_t LUNIT, const std::string& CAPTION, std::string& ERRMES) {
  // The whole name, however deep its folder: a name cut short would name
  // another file.
  std::string name = host::unit_full_name(LUNIT);
  // The name as the terminal and the LOG show it, in a print file too.
  name = shown_text(name);
  const std::string caption(trim_right(CAPTION));
  const char act = OUTUNIT == 0 ? 't' : 'f';
  if (is_blank(name)) {
    // An error that came in with ERRMES is kept, and nothing is written over it.
    if (is_error(ERRMES)) return;
    WQTOWE('t', 0, 'x', " ");
    WQTOWE('t', 0, 'x', "   ** INQUIRE ERROR on unit number " + right_justified(LUNIT, 6) + ".");
    WQTOWE('t', 0, 'x', iostat_line(host::kIoNotConnected));
    WQTIOS(host::kIoNotConnected);
    ERRMES = "E-INQUIRE ERROR";
    PERETM("WQIEFN", ERRMES);
    return;
  }
  const std::string lead = OUTUNIT == 0 ? "(" : "! (";
  WQTOWE(act, OUTUNIT, 'x', " ");
  // The brackets, quotes and blanks add 6 characters, so a single line has at most 77. "Opened
  // existing file" has 20, so a name of 51 still fits beside it and one of 52 goes to a second
  // line. For a print file the 2 allows for the exclamation mark and its blank.
  if (caption.size() + (OUTUNIT == 0 ? 0 : 2) + name.size() > 71) {
    WQTOWE(act, OUTUNIT, 'x', lead + caption);
    WQTOWE(act, OUTUNIT, 'x', (OUTUNIT == 0 ? " '" : "! '") + name + "'.)");
  } else {
    WQTOWE(act, OUTUNIT, 'x', lead + caption + " '" + name + "'.)");
  }
}

}  // namespace novek
