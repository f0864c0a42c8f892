/*
 * Builds the history text that goes on an updated data file and writes it to an open unit. KMWHS
 * checks the file type, gets the time and date and has KMHSLN turn them, with the solution
 * details, into lines of one width. All lines are built before KMWHS writes the first, so an error
 * in building them leaves no partial history.
 */
#include "modeltables/history.h"

#include "files/headerarray/hafile.h"
#include "runctl/constants.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/text.h"
#include "runctl/textutil.h"

namespace novek {

namespace {

constexpr size_t kLine = 60;
// The most lines KMHSLN can build: the date, two on the simulation and two on the program. It must
// grow with any line added there.
constexpr int32_t kCapacity = 5;


// The text blank-padded or cut to one history line.
std::string line_of(std::string text) {
  text.resize(kLine, ' ');
  return text;
}

}  // namespace

void KMHSLN(const std::string& tdc, const std::string& PROGNM, int32_t NSOL, const std::vector<int32_t>& STEPS,
            const std::string& METHOD, std::vector<std::string>& lines, std::string& ERRMES) {
  const char* N = "KMHSLN";
  lines.clear();
  // Keeps STEPS[0] and the loop over the steps inside the vector. The caller's lines stay empty on
  // each error return.
  if (NSOL < 1 || static_cast<size_t>(NSOL) > STEPS.size())
    return internal_error(N, "E-Unexpected NSOL", ERRMES);
  std::vector<std::string> out;
  // The date is the 11 characters from index 15, its hyphens at 17 and 21; the size is tested
  // first so that both can be read.
  if (tdc.size() >= 26 && tdc[17] == '-' && tdc[21] == '-') out.push_back(line_of(tdc.substr(15, 11)));
  out.push_back(line_of(" This file contains updated data obtained via a"));
  if (NSOL == 1 && STEPS[0] == 1) {
    out.push_back(line_of("  Johansen simulation."));
  } else {
    const char* how = nullptr;
    if (METHOD == "euler")
      how = "Euler's method.";
    else if (METHOD == "midpt")
      how = "the midpoint method.";
    else if (METHOD == "gragg")
      how = "Gragg's method.";
    else
      return internal_error(N, "E-Unexpected METHOD", ERRMES);
    // STEPS 2, 4, 6 with "gragg" give "  2,4,6-step simulation using Gragg's method."; a list too
    // long for the line loses its end in line_of.
    std::string text = "  ";
    for (int32_t i = 0; i < NSOL; ++i) {
      std::string digits;
      int32_t length = 0;
      WQPITC(STEPS[static_cast<size_t>(i)], digits, length, ERRMES);
      if (is_error(ERRMES)) return PERET(N);
      if (i > 0) text += ',';
      text += digits;
    }
    text += "-step simulation using ";
    text += how;
    out.push_back(line_of(text));
  }
  out.push_back(line_of(" This file was written by the program"));
  int32_t length = 0;
  KLSLL(PROGNM, length, ERRMES);
  if (is_error(ERRMES)) return PERET(N);
  std::string name = length > 0 ? PROGNM.substr(0, static_cast<size_t>(length)) : std::string(" ");
  out.push_back(line_of("  " + name + "."));
  lines = std::move(out);
}

void KMWHS(int32_t IUNIT, const std::string& FTYPE, const std::string& PROGNM, int32_t /*MMSOL*/, int32_t NSOL,
           const std::vector<int32_t>& STEPS, const std::string& METHOD, std::string& ERRMES) {
  const char* N = "KMWHS";
  std::string kind = FTYPE;
  // Padding lets "text" match "text  "; a longer FTYPE is judged by its first 6 characters.
  kind.resize(6, ' ');
  if (kind != "header" && kind != "text  ") return internal_error(N, "E-Unexpected FTYPE", ERRMES);
  std::string tdc;
  WQTDC(tdc, ERRMES);
  if (is_error(ERRMES)) return PERET(N);
  std::vector<std::string> lines;
  KMHSLN(tdc, PROGNM, NSOL, STEPS, METHOD, lines, ERRMES);
  if (is_error(ERRMES)) return PERET(N);
  if (kind == "header") {
    WRHIST(IUNIT, kCapacity, lines, static_cast<int32_t>(lines.size()), ERRMES);
    if (is_error(ERRMES)) return PERET(N);
    return;
  }
  WQTOG('f', IUNIT, " ", "\\x", "\\x", "", "", "", 0, 0, 0.0f, 0.0f, ERRMES);
  if (is_error(ERRMES)) return PERET(N);
  for (const std::string& l : lines) {
    WQTOG('f', IUNIT, " ! %t", "\\x", "\\x", l, "", "", 0, 0, 0.0f, 0.0f, ERRMES);
    if (is_error(ERRMES)) return PERET(N);
  }
  WQTOG('f', IUNIT, " ", "\\x", "\\x", "", "", "", 0, 0, 0.0f, 0.0f, ERRMES);
  if (is_error(ERRMES)) return PERET(N);
}

}  // namespace novek
