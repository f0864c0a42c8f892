// Basic options (bat, bpr, log, sti, sif, asi, rpt, klg, dro, dre), the
// basic-options menu and the command line ("-log", "-lon", "-sti", "-cmf"
// and "-los", each followed by a file name).
#pragma once

#include <cstdint>
#include <string>

namespace novek {

// The command-line switches, filled once at start-up and read afterwards by
// the basic options and the options menu of the run. Names are 256
// characters, blank-padded.
struct CommandLineSwitches {
  int32_t log = 0;         // "-log": LOG file and terminal
  int32_t lon = 0;         // "-lon" (or "-los"): LOG file only
  std::string log_name;    // the LOG file named by -log, -lon or -los
  int32_t sti = 0;         // "-sti": Stored-input file
  std::string sti_name;
  int32_t cmf = 0;         // "-cmf": Command file
  std::string cmf_name;
};

// The run-wide switch record.
CommandLineSwitches& command_line_switches();

// The command line after the program name in LINE (blanked first; its
// length is the caller's). Arguments holding blanks are written between
// double quotes.
void WQCML(std::string& LINE, std::string& ERRMES);

// Parses the command line into the switch arguments and sets the silent
// flag; PRNAME is the program name ("-cmf" only for Runvex, Pondo, KMPROG).
void WQPCML(const std::string& PRNAME, int32_t& LOG, int32_t& LON, std::string& LOGNAME,
            int32_t& STI, std::string& STINAME, int32_t& CMF, std::string& CMFNAME,
            std::string& ERRMES);

// Processes the command-line switches as basic options and runs the
// basic-options menu when wanted, then WQSBOP and the hand-over of the
// temporary log. NOMENU 1: no menu after a Stored-input switch, and the
// temporary log stays in use when no LOG file was named.
void WQCBOP(const std::string& PROGID, int32_t NOMENU, std::string& ERRMES);

// RESULT 1 when CODE (3 characters, lower case) is a basic option code.
void WQBOP(const std::string& CODE, int32_t& RESULT);

// The basic-option state of one dialogue.
struct BasicOptionState {
  int32_t batch = 0;
  int32_t brief = 0;
  char sti_mode = 'n';  // 'n' terminal, 'u' Stored-input file, 'a' adding to one
  int32_t sif = 0;      // answers are stored on a file
  int32_t log = 0;      // a LOG file is open
  int32_t tlog = 1;     // the temporary log is still in use
  int32_t rpt = 0;      // a Report file is open
  int32_t klg = 0;      // keep the temporary log
};

// Applies one basic option: ONOFF '+' or '-', CODE three letters. REPLY
// (70 characters) receives the one-line answer the menu echoes.
void WQPBOP(char ONOFF, const std::string& CODE, int32_t& BATCH, int32_t& BRIEF, char& STIMODE,
            int32_t& SIF, int32_t& LOGF, std::string& REPLY, const std::string& PROGID,
            int32_t& TLOG, int32_t& RPT, int32_t& KLG, std::string& ERRMES);
void WQPBOP(char ONOFF, const std::string& CODE, BasicOptionState& S, std::string& REPLY,
            const std::string& PROGID, std::string& ERRMES);

// Carries the batch and brief-prompts flags into the run-control record and
// writes the release and Stored-input lines of the Report file.
void WQSBOP(int32_t BATCH, int32_t BRIEF, std::string& ERRMES);

}  // namespace novek
