// Answers from the terminal or a Stored-input file, and lines of numbers
// from text files.
//
// Every answer line read from the terminal (standard input) or the
// Stored-input file is echoed (also into the LOG file) and, while
// inputs-storing is on, copied to the inputs-storing file; "!" starts a
// comment and "!!" stands for one "!". Bad answers are asked for again in
// recovery mode and end the run with "E-Unexpected input in non-recovery
// mode" in batch. Texts are blank-padded: RESP's length is its declared
// length.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace novek {

// One answer line, comment removed, cut or padded to RESP's length. UNIT 0
// is the terminal or the Stored-input file, any other unit a text file.
// DONEOK 0 when a file line could not be read in recovery mode.
void WQINC2(int32_t UNIT, std::string& RESP, int32_t& DONEOK, std::string& ERRMES);

// Removes the comment of LINE in place; LEN the length of what remains.
void WQISEX(std::string& LINE, int32_t& LEN, std::string& ERRMES);

// N integers / reals into element START, START + STEP, ... of the array
// (1-based positions, DIM the array's size). STYLE "wq" numbers as text,
// possibly over several lines, with repeat groups k*v; "ft" one binary
// record (file units only).
void WQINI2(int32_t UNIT, const std::string& STYLE, int32_t DIM, std::vector<int32_t>& IA,
            int32_t START, int32_t N, int32_t STEP, int32_t& DONEOK, std::string& ERRMES);
void WQINRA(int32_t UNIT, const std::string& STYLE, int32_t DIM, std::vector<float>& RA,
            int32_t START, int32_t N, int32_t STEP, int32_t& DONEOK, std::string& ERRMES);

// Terminal forms.
void WQINCS(std::string& RESP, std::string& ERRMES);
void WQINIA(int32_t DIM, std::vector<int32_t>& IA, int32_t START, int32_t N, int32_t STEP,
            std::string& ERRMES);
void WQINNT(int32_t& I, std::string& ERRMES);
void WQINRL(float& R, std::string& ERRMES);
void WQINIM(int32_t& I, int32_t MIN, std::string& ERRMES);
void WQBET(int32_t LOW, int32_t HIGH, int32_t& I, std::string& ERRMES);

// One answer letter (ANS a text of one character) that is one of ALLOWED;
// the case of a letter is swapped when only that form is allowed.
void ANSCK(std::string& ANS, const std::string& ALLOWED, std::string& ERRMES);

// After a failed opening: YES 1 when the user wants to enter another name.
void WQDFNM(int32_t& YES, std::string& ERRMES);

// NEWNAME is FNAME with its suffix replaced by NWSUFF (CHANGED 1), or
// CHANGED 0 when the name keeps its suffix.
void WQDFLN(const std::string& FNAME, const std::string& NWSUFF, int32_t& CHANGED,
            std::string& NEWNAME, std::string& ERRMES);

// The separator printed before each terminal read: two blank lines.
void WQCPMT(std::string& ERRMES);

// Waits for one answer line.
void WQPAUS(std::string& RESP, std::string& ERRMES);

}  // namespace novek
