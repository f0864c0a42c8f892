// Logical data files: the status letters of their nine actual files, the
// check of an actual name before it is opened, the naming of every actual
// file from the Command file's "file", "updated file|terminal|formula" and
// "intermediate file|extra" statements, the model and default rules, and
// the checks that no two files of the run are one file.
//
// The logical-file table is RXINC5 (AFN and AFS are MMNFL x 9, numbered
// from 1); row NUMFL+1 is the extra row.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cmdfile/runsettings.h"
#include "modules/stores.h"

namespace novek {

// Every AFS(i, j) of the MMNFL x 9 table becomes "n".
void KMIAFS(int32_t MMNFL, Store<char>& AFS, std::string& ERRMES);

// Internal error unless AFN(LFNO, FSNO) is a non-blank name of the table.
void KMCFN(int32_t MMNFL, const Store<std::string>& AFN, int32_t LFNO, int32_t FSNO, std::string& ERRMES);

// No actual name of the table may be the Display file's name (DSPF of
// length LDSPF) when the Display file is in use (DSPFLG).
void KMNTDS(int32_t MMNFL, int32_t NUMFL, const Rxinc5& T, int32_t DSPFLG, const std::string& DSPF, int32_t LDSPF,
            std::string& ERRMES);

// The run flags the naming reads (nonzero = true).
struct DataFileRun {
  int32_t NUMFL = 0;   // logical files in use
  int32_t UPDCAP = 0;  // the program can update data
  int32_t DOUD = 0;    // the final update is carried out
  int32_t DOWR = 0;    // WRITE or TRANSFER statements are carried out
  int32_t DOSIM = 0;   // a multi-step simulation is carried out
  int32_t USOEBC = 0;  // the run starts from existing Equations and BCV files
  int32_t TRMDAT = 0;  // data are read initially from the terminal
  int32_t EXTIF = 0;   // the extra row carries intermediate data
  int32_t UCS = 0;     // low-memory option: updated data between steps on files
  int32_t FINDAT = 0;  // data are set initially via FORMULA(INITIAL)s
  int32_t SUI = 0;     // their updated values are wanted (cleared when FINDAT is 0)
};

// A logical file is updated / a text file in use (row I of T).
bool is_updated(const Rxinc5& T, int32_t I);
bool text_file_in_use(const Rxinc5& T, int32_t NUMFL);

// Names every actual file of the logical files as the run needs them: set
// 1 of the files the run reads or creates, set 2 of the final updated files
// (and FINAME, the file of updated formula-initial data), sets 3 to 9 of
// the intermediate files. The names come from the Command file or, when
// none is in use, from answers at the terminal (asked again after a bad
// answer in recovery mode); a text data file answered with an empty line
// is the terminal. AFN is blanked first. Nothing is opened, created or
// deleted.
void KMNMDF(Rxinc5& T, DataFileRun& R, const MethodSettings& S, Wqcm& CM, const std::string& CMFNAM,
            std::string& FINAME, std::string& ERRMES);

// One file of the run, by what it is and its name.
struct RunFile {
  std::string caption;  // e.g. "original data file with logical name 'X'"
  std::string name;
  // A scratch file of the run (a work file, an intermediate data file):
  // the run's own, made and deleted again.
  bool scratch = false;
  // The run's LOG file: when a check refuses its name it goes back into a
  // temporary log, so that nothing is left under the refused name.
  bool log = false;
};

// The data files of the table as files read (INPUTS) and files written
// (OUTPUTS): set 1 of old files is read, set 1 of new files and every
// other named set written, except sets 8 and 9 that are the original file
// itself; the intermediate sets 3 to 9 are scratch files.
void KMDFLS(const Rxinc5& T, int32_t NUMFL, const std::string& FINAME, std::vector<RunFile>& INPUTS,
            std::vector<RunFile>& OUTPUTS);

// Before any file is created or deleted: no output may be an input or
// another output. Two names clash when they give the same full path (the
// letter case ignored unless file names are case-sensitive) or, when both
// exist, the same file (same device and inode: links and "./" forms).
// The name of a scratch file must hold nothing or a regular file: a
// device, directory, FIFO or socket there is refused, with the name.
void KMFCLS(const std::vector<RunFile>& INPUTS, const std::vector<RunFile>& OUTPUTS, std::string& ERRMES);

}  // namespace novek

namespace novek {

// The one read unit and the one write unit of all data files, with the
// logical file open on each (0 when none) and the form of the file open for
// writing ('h', a text form, or blank).
struct DataUnits {
  int32_t RDUN = 0, WRUN = 0;
  int32_t LFNORD = 0, LFNOWR = 0;
  char FMWR = ' ';
};

// The status letter of set FSNO after its file is closed in use: "k" for
// sets 1, 2, 8 and 9, "d" for the intermediate sets 3 to 7.
char closed_letter(int32_t FSNO);

// The point of the run KMCDF is called at and what it needs to know.
struct CloseStep {
  char PHASE = 'c';      // 'c' after a data phase, 'u' after an update phase, 'e' at the end of a subinterval
  int32_t RDFSNO = 1;    // set the step read
  int32_t WRFSNO = 1;    // set the step wrote
  int32_t EXTIF = 0;     // the extra row carries intermediate data
  int32_t UCS = 0;       // low-memory option: updated data between steps on files
  int32_t AUTACC = 0;    // automatic accuracy
  int32_t ACCEPTED = 1;  // the subinterval just finished was accepted
  int32_t KSUBIN = 1, NSUBIN = 1;
};

// Closes what is open on the two units and deletes the intermediate files
// no longer needed; after a rejected last subinterval cuts each final
// updated Header Array file back to what it held before the subinterval's
// first updated array (FLUDH1). DEBUG(6) (DEBUG[5]) keeps the files.
void KMCDF(const CloseStep& C, Rxinc5& T, int32_t NUMFL, DataUnits& U, const std::vector<int32_t>& DEBUG,
           std::string& ERRMES);

// The error path: closes the open data files and keeps or deletes every
// data file the run created. A new file (set 1) is deleted and named as
// incomplete unless the data phase that wrote it ended (it stays as it
// is) and it already has its final name (a run whose outputs are staged,
// host/hostfile.h, deletes it too: the outputs of a failed run are not
// kept); final updated files (set 2) not completed, those closed after
// use that are still staged, and every
// intermediate file (sets 3 to 9, also one closed after use, letter "k",
// but never an original file that stands for them) are deleted, a final
// updated file being named as deleted. With extrapolation (EXTRAP) the files of sets 2 and 5
// to 9 open on XUNITS (sets 5, 6, 7, then 2, 8, 9 on the fourth) are
// deleted too. No file closed here takes its final name: what the run
// made (a new file a statement read back included) is deleted, the earlier
// file of its name staying as it was. ERRMES holds the run's error on
// entry and on return.
void KMCDFE(Rxinc5& T, int32_t NUMFL, DataUnits& U, int32_t RDFSNO, int32_t WRFSNO, int32_t EXTIF, int32_t EXTRAP,
            const std::array<int32_t, 4>& XUNITS, std::string& ERRMES);

// At the end of a run without error: deletes every intermediate file
// (sets 3 to 9, of the logical files and the extra row) that the run made
// and no later step used, letter "d" (such as the extra row's files that
// KMOCUF makes for a text file in use when no update writes them), so
// that no scratch file of the run is left; the letter becomes "n". A
// file that cannot be deleted ends the run with "E-Unable to delete file".
void delete_unused_intermediates(Rxinc5& T, int32_t NUMFL, std::string& ERRMES);

// Makes logical file LFNO (file set FSNO, actual name NAME) the one open on
// UNIT for reading (DIRECTION 'r') or writing ('w'); FORM 'h' Header Array
// or 't' text, RECL the record length requested for a text file. The file
// open on the unit before (LFNOUN, with FMWR for the write unit) is closed
// and its letter becomes "k". A file opened for writing stands at its end.
// A text file read again after another file took the read unit goes on at
// the line where its reading stopped; KMCDF and KMCDFE, which end a phase,
// forget those places, so the next phase reads each file from its start.
void KMCOFL(const std::string& NAME, int32_t UNIT, int32_t& LFNOUN, char& FMWR, char DIRECTION, char FORM,
            int32_t LFNO, int32_t FSNO, int32_t MMNFL, Store<char>& AFS, int32_t RECL, std::string& ERRMES);

// Before the update routines of a step write file set WRFSNO (2 to 9):
// creates the Header Array files of that set of every updated Header Array
// file, and of the extra row when the set carries its data (set 5 for the
// extra row when WRFSNO is 2). A final updated file (set 2), made empty at
// the start, receives the creation information and the history of the
// update (S: passes, steps and method) at its end; the other sets are made
// new. Each file is closed again; a file of sets 3 to 9 gets the letter
// "d" (made, not complete), so that an error before it is written deletes
// it. EXTIF and TRMDAT as the main program passes them (true, false).
void KMOCUF(Rxinc5& T, int32_t NUMFL, int32_t WRUN, int32_t WRFSNO, const std::string& PROGID, int32_t TRMDAT,
            int32_t EXTIF, int32_t UCS, const MethodSettings& S, int32_t SUI, std::string& ERRMES);

// What the naming of the data files hands on to their opening: the state
// of the naming (a name given again at the terminal after a failed open is
// checked against the others) and the run's other inputs and outputs, for
// the clash checks. The table, run flags and settings the naming was given
// must outlive it.
struct DataFileNaming {
  DataFileNaming();
  ~DataFileNaming();
  DataFileNaming(DataFileNaming&&) noexcept;
  DataFileNaming& operator=(DataFileNaming&&) noexcept;
  struct State;
  std::unique_ptr<State> state;  // empty until the naming has succeeded
};

// The naming half of KMOADF: names every data file (as KMNMDF) and then
// compares every output name of the run with every input (the data files
// read and EXTRA_INPUTS: Command file, Auxiliary files, ...) and with the
// other outputs (and EXTRA_OUTPUTS: Display, Solution, ... files), so that a
// clash is refused before anything is created or deleted. Nothing is
// opened, created or deleted. Without a Command file every name is asked at
// the terminal here.
void name_data_files(Rxinc5& T, DataFileRun& R, const MethodSettings& S, Wqcm& CM, const std::string& CMFNAM,
                     const std::vector<RunFile>& EXTRA_INPUTS, const std::vector<RunFile>& EXTRA_OUTPUTS,
                     DataFileNaming& D, std::string& FINAME, std::string& ERRMES);

// The opening half of KMOADF, once the names have been checked
// (name_data_files with the same T, R and S): each original file is opened
// to prove that it can be read, each new file is created with its creation
// information, each final updated file is created empty, and each
// intermediate file the run will write is created and deleted again. With
// a Report file each original, new and final updated file gets its pair of
// lines, counted on from NFILES, then the count line. U receives the two
// units, nothing open on them. Without a Command file a file that cannot be
// opened or created may be given another name at the terminal, checked
// again before anything is made. New Header Array files are closed through
// the duplicate-header check.
void open_data_files(Rxinc5& T, DataFileRun& R, const MethodSettings& S, const std::string& PROGID,
                     DataFileNaming& D, DataUnits& U, int32_t& NFILES, std::string& FINAME, std::string& ERRMES);

// Names, checks and opens the data files once before the first step:
// name_data_files, then open_data_files. A run with non-data files to
// create calls the two halves itself, with those files' creation between
// them, so that every clash is refused before anything is made.
void KMOADF(Rxinc5& T, DataFileRun& R, const MethodSettings& S, Wqcm& CM, const std::string& CMFNAM,
            const std::string& PROGID, const std::vector<RunFile>& EXTRA_INPUTS,
            const std::vector<RunFile>& EXTRA_OUTPUTS, DataUnits& U, int32_t& NFILES, std::string& FINAME,
            std::string& ERRMES);

}  // namespace novek
