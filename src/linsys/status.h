// Reports of the status words of the sparse solvers: a singular left-hand
// side, too little storage for the factors (naming the parameters to
// increase and the values to reach), refinement that did not converge, or
// any other failure; and a failed read from one of the step solver's work
// files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace novek {

// CALLER "km", "rx" or "pd" (blank allowed for "ma48c"); WHICHR "ma28a",
// "ma48a", "ma48b" or "ma48c"; IFLAG the status of MA28A; INFO the MA48
// report array (INFO[0] the status, INFO[2], INFO[3] the storage needed,
// INFO[4] the rank estimate, INFO[9] the structural rank); CALCTP "1" or
// "m"; the present values and names of the two storage parameters (values
// and columns first, rows second) and the lengths MA28 needed for them.
void PDIFLG(std::string_view CALLER, std::string_view WHICHR, int32_t IFLAG, const int32_t* INFO,
            std::string_view CALCTP, int32_t NOW1, std::string_view NAME1, int32_t NOW2,
            std::string_view NAME2, int32_t MINICN, int32_t MINIRN, std::string& ERRMES);

// A read from the work file UNIT, named UNIT_NAME ("PWKUN") in the lines,
// that gave the I/O status ST: the end of the file or a read error,
// reported with the IOSTAT text and the line naming the file, then the
// trace line of ROUTINE.
void work_read_failure(int32_t UNIT, int ST, std::string_view UNIT_NAME, const char* ROUTINE, std::string& ERRMES);

// A read of a record of the file on UNIT (an Equations or LU file, or a
// work file read back) that gave the I/O status ST: the end-of-file lines
// and "E--END OF FILE DURING READ", or the read-error lines and
// "E--READ ERROR"; the line naming the file; the trace line of ROUTINE.
void record_read_failure(int32_t UNIT, int ST, const char* ROUTINE, std::string& ERRMES);

}  // namespace novek
