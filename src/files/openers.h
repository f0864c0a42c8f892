// Named and prompting file openers.
//
// The openers take a kind of file (TYPE "header" for a Header Array file,
// "unformatted", "formatted" or "print", any case) and a status ("old",
// "new", "wro" an existing file opened for writing, "nwk" as "new"). They
// convert an old binary file of the other record format before opening it,
// explain every failed open to the user (OPENED 0 with ERRMES blank, so the
// caller decides), echo the full name of each file opened, and read and
// show the creation information of existing files.
//
// A file to be created is never one that the run has open (the Command
// file, the Stored-input file, a data file being read, the LOG file): such a
// clash is the error "E-New file is already open" before anything is
// deleted. A name that does not fit its field is refused, never cut.
#pragma once

#include <cstdint>
#include <string>

namespace novek {

// Whether the file opened by the last OPSFPN call is a converted temporary
// copy of an old binary file ('y') or the file itself ('n'), and the name
// actually opened.
struct ConversionNote {
  char converted = 'n';
  std::string name;
};
const ConversionNote& conversion_note();

void OPSFPN(int32_t LUNIT, const std::string& NAME, const std::string& STATUS,
            const std::string& TYPE, int32_t RECLIN, int32_t& RECLOUT, int32_t& OPENED,
            std::string& ERRMES);

// OPSFPN with RECLIN 0.
void OPFLPN(int32_t LUNIT, const std::string& NAME, const std::string& STATUS,
            const std::string& TYPE, int32_t& OPENED, std::string& ERRMES);

// Direct-access files: STATUS "old" or "new", TYPE "formatted" or
// "unformatted"; the counts give the record length (as OPDIR).
void OPDPFN(int32_t LUNIT, const std::string& NAME, const std::string& STATUS,
            const std::string& TYPE, int32_t NCHAR, int32_t NWORDA, int32_t NWORDB,
            int32_t& OPENED, std::string& ERRMES);

// The general opener: NAMEGIVEN nonzero opens NAME without asking, else the
// name is asked at the terminal; SUFFIXGIVEN appends SUFFIX; DEFGIVEN
// offers DEFNM for an empty answer. LUSNAM (its length is the field) and NLF
// return the name used. ESSENTIAL nonzero makes a failed open an error.
void OPSFL(int32_t LUNIT, int32_t NAMEGIVEN, const std::string& NAME, const std::string& STATUS,
           const std::string& TYPE, int32_t SUFFIXGIVEN, const std::string& SUFFIX,
           int32_t DEFGIVEN, const std::string& DEFNM, int32_t RECLIN, int32_t& RECLOUT,
           std::string& LUSNAM, int32_t& NLF, int32_t ESSENTIAL, int32_t& OPENED,
           std::string& ERRMES);

// Wrappers of OPSFL (no record length, not essential).
void OPFILE(int32_t LUNIT, const std::string& STATUS, const std::string& TYPE, std::string& LUSNAM,
            int32_t& OPENED, std::string& ERRMES);
void OPAPPS(int32_t LUNIT, const std::string& STATUS, const std::string& TYPE,
            const std::string& SUFFIX, std::string& LUSNAM, int32_t& OPENED, std::string& ERRMES);
void OPSFOD(int32_t LUNIT, const std::string& DEFNM, const std::string& STATUS,
            const std::string& TYPE, int32_t SUFFIXGIVEN, const std::string& SUFFIX,
            std::string& LUSNAM, int32_t& OPENED, std::string& ERRMES);
void OPFLPS(int32_t LUNIT, const std::string& STATUS, const std::string& TYPE,
            const std::string& NAME, const std::string& SUFFIX, std::string& LUSNAM,
            int32_t& OPENED, std::string& ERRMES);

// When the run ends because NAME could not be opened (the failed open
// explained already): a " %% " line naming the file whole, with the
// system's reason where it has one, unless a line of the explanation is
// such a line.
void say_not_opened(const std::string& NAME, std::string& ERRMES);

// Prints CAPTION and the full name of the file on LUNIT, as
// "(CAPTION 'name'.)", on the terminal and LOG file (OUTUNIT 0) or, each
// line beginning "! ", on OUTUNIT.
void WQIEFN(int32_t OUTUNIT, int32_t LUNIT, const std::string& CAPTION, std::string& ERRMES);

}  // namespace novek
