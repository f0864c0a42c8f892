// Statement access routines of the Command-file store.
//
// Statements are numbered 1 to NCM in file order; statement k occupies
// CMCH positions |CMST(k)| to CMEN(k), its words separated by single blanks
// and its last character the ";". A negative CMST(k) marks a statement
// taken by a handler (CMGNCK sets it; a caller gives a statement back by
// making it positive again); every other routine reads taken statements
// too. Word positions (FROM, NEXT) are relative to the statement: 1 is its
// first character. A word is a run of characters between blanks, a
// double-quoted text with its quotes being one word.
//
// Fixed-length texts are std::string whose size is the declared length.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "modules/stores.h"

namespace novek {

// Copies statement K from its relative position P to its ";" into TEXT
// (blanked first), as much as TEXT holds. Never fails.
void CMRFPC(int32_t K, int32_t P, std::string& TEXT, const Wqcm& CM, std::string& ERRMES);

// The first untaken statement whose leading words equal the words of
// PHRASE (letter case ignored); it is marked taken and K is its number, or
// K is 0 when there is none.
void CMGNCK(std::string_view PHRASE, int32_t& K, Wqcm& CM, std::string& ERRMES);

// The word of statement K that follows the first SKIP words found from
// position FROM on, cut or blank-padded to WORD's length (an empty WORD
// receives it whole); NEXT is the relative position just after it. Asking
// beyond the ";" is the internal error "E-Word not found".
void CMGNWC(std::string& WORD, int32_t K, int32_t FROM, int32_t& NEXT, int32_t SKIP, const Wqcm& CM,
            std::string& ERRMES);

// As CMGNWC, the word being required to equal EXPECTED (letter case and
// trailing blanks ignored); otherwise the statement is shown with the word
// marked and the error is "E-Error in Command file statement".
void CMEXWD(std::string_view EXPECTED, int32_t FROM, int32_t& NEXT, int32_t SKIP, int32_t K, const Wqcm& CM,
            std::string& ERRMES);

// A statement of PHRASE with one value, word number VWN, followed by ";".
// KIND 'c' a word into TEXT (its declared length is TEXT's size; a longer
// word is refused, naming the limit), 'i' an integer into IVAL, 'r' a real
// into RVAL. Presets: FOUND 0, TEXT blank, IVAL -1, RVAL -1.0. The
// statement may appear only once.
void CMPSC(std::string_view PHRASE, char KIND, int32_t VWN, int32_t& FOUND, std::string& TEXT, int32_t& IVAL,
           float& RVAL, Wqcm& CM, std::string& ERRMES);

// A statement of PHRASE whose value word VWN begins with one of the CHOICES
// letters (either case); LETTER the choice as written in CHOICES, unchanged
// when the statement is absent.
void CMPSOC(std::string_view PHRASE, int32_t VWN, std::string_view CHOICES, int32_t& FOUND, char& LETTER,
            Wqcm& CM, std::string& ERRMES);

// "PHRASE = yes|no ;": FLAG 1 or 0 and the echo "(YES.)" or "(NO.)"; a
// blank NO text echoes "Not " and YES with its first letter's case
// switched. Absent: FLAG unchanged, nothing written.
void CMPYN(std::string_view PHRASE, int32_t& FLAG, std::string_view YES, std::string_view NO, Wqcm& CM,
           std::string& ERRMES);

// Shows statement K (76 columns around the absolute CMCH position P) with
// a "?" under P and the line "Syntax error" (KIND "sy") or "Semantic
// error" (KIND "sm") with the statement number and the relative position.
// Sets no error itself; the caller writes its explanation and fails.
void CMSEP(std::string_view KIND, int32_t K, int64_t P, const Wqcm& CM, std::string& ERRMES);

// Sets the options of "debug options = ... ;" in DEBUG(1..NDEB) (element k
// at DEBUG[k-1]); at most one such statement.
void CMDBOP(Wqcm& CM, int32_t NDEB, std::vector<int32_t>& DEBUG, std::string& ERRMES);

// Refuses NAME, the name of a file the run writes that word VWN of
// statement K gives it ("<cmf>" replaced, trailing blanks ignored), when
// it leads to the file whose lock the commits of this program's outputs
// take in its folder (host::kCommitLockName): by its last part, or through
// symbolic links. The statement is shown with the name marked, then the
// file named, and the error is "E-File named as the commits' lock".
// Another name is left alone.
void CMLKNM(int32_t K, int32_t VWN, std::string_view NAME, const Wqcm& CM, std::string& ERRMES);
// The same for the statement of PHRASE (the first, taken or not: one a
// handler has read with CMPSC).
void CMLKNM(std::string_view PHRASE, int32_t VWN, std::string_view NAME, const Wqcm& CM, std::string& ERRMES);

// The names of the files that the shock statements ("shock", "ashock" and
// "tshock", taken or not) read their values from ("... = file NAME ..."
// and "... = select from file NAME ..."), as written, the enclosing double
// quotes removed; in file order, each once.
std::vector<std::string> shock_file_names(const Wqcm& CM, std::string& ERRMES);

// Counts of the extra statements of the Command file.
struct ExtraCounts {
  int32_t NEXFL = 0;  // xfile
  int32_t NEXST = 0;  // xset
  int32_t NEXSS = 0;  // subsets the extra statements define
  int32_t NEXWR = 0;  // xwrite
  int32_t NEXDS = 0;  // xdisplay
  int32_t NEXTR = 0;  // xtransfer
  int32_t NEXIG = 0;  // total
};

// Counts the untaken extra statements (none without a Command file,
// CMFSW 0); takes nothing. Debug option 81 prints the counts.
void KMCEXS(int32_t CMFSW, const Wqcm& CM, ExtraCounts& COUNTS, int32_t NDEB, const std::vector<int32_t>& DEBUG,
            std::string& ERRMES);

}  // namespace novek
