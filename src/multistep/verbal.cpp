/*
 * Builds the verbal description of a run as lines of 79 characters in the shared
 * VERBAL_DESCRIPTION. The lines come either from one Command-file statement or from answers read
 * one at a time through WQINCS. Both routes size the store, fill it from its first line, set
 * NUMDES and then let VBDSCE append the program's own lines. The Command file's name is kept in a
 * variable of this module, so it has to be stored before either route runs if it is to appear in
 * the text. Errors travel in ERRMES, which is tested after the calls that take it.
 */
#include "multistep/verbal.h"

#include "cmdfile/access.h"
#include "modules/alloc.h"
#include "runctl/answers.h"
#include "runctl/constants.h"
#include "runctl/errors.h"
#include "runctl/labelled.h"
#include "runctl/messages.h"
#include "runctl/runcontrol.h"
#include "runctl/text.h"
#include "runctl/textutil.h"

namespace novek {

VerbalDescription VERBAL_DESCRIPTION;

namespace {

std::string g_cmf_name;

constexpr size_t kLine = 79;

// Replaces whatever the store held by n blank lines. The size is put to alloc_request first, so a
// refusal leaves V as it was and returns false. NUMDES is not touched: the caller sets it once its
// lines are in.
bool allocate(VerbalDescription& V, int32_t n, std::string_view ROUTINE, std::string& ERRMES) {
  const int32_t st = alloc_request(bytes_of(n, static_cast<int64_t>(kLine)));
  if (st != 0) {
    WQAERR(st, ERRMES);
    PERETM(ROUTINE, ERRMES);
    return false;
  }
  V.MMDESC = n;
  V.DESC.assign(static_cast<size_t>(n), std::string(kLine, ' '));
  return true;
}

}  // namespace

void set_command_file_name(std::string_view name) { g_cmf_name = std::string(name); }

// Each of the two additions is made only if it fits whole, and a full store is no error. NUMDES
// serves both as the count of lines and as the 0-based index of the next free one.
void VBDSCE(VerbalDescription& V, std::string_view METHOD, int32_t NPASS, std::span<const int32_t> MSTSL,
            int32_t NSUBIN, int32_t AUTACC, std::string_view CMFNAM, std::string& ERRMES) {
  static const char* kName = "VBDSCE";
  if (V.NUMDES < V.MMDESC) {
    std::string line = "[Solution method is " + std::string(trim_right(METHOD)) + "." + " Steps = ";
    for (int32_t p = 0; p < NPASS && static_cast<size_t>(p) < MSTSL.size(); ++p) {
      if (p > 0) line += ",";
      line += std::to_string(MSTSL[static_cast<size_t>(p)]);
    }
    if (AUTACC) line += ". Automatic accuracy.]";
    else if (NSUBIN == 1) line += ".]";
    else line += ". " + std::to_string(NSUBIN) + " subintervals.]";
    if (static_cast<size_t>(V.NUMDES) >= V.DESC.size()) return internal_error(kName, "E-CURNUM,MMDES error", ERRMES);
    V.DESC[static_cast<size_t>(V.NUMDES)] = fixed(line.substr(0, std::min<size_t>(line.size(), 100)), kLine);
    ++V.NUMDES;
  }
  int32_t cmf = 0;
  WQCMDF(cmf, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  if (!cmf) return;
  const std::string name(trim_right(CMFNAM));
  const size_t L = name.size();
  // The opening text has 11 characters, and the + 1 keeps a place for the closing bracket. A total
  // of 78 gives one line with the bracket in column 79; a total of 79 gives two lines, the second
  // holding the bracket alone.
  const int32_t n = static_cast<int32_t>((L + 11) / kLine + 1);
  if (V.NUMDES + n > V.MMDESC) return;
  const std::string text = "[CMF file: " + name;
  for (int32_t k = 0; k < n; ++k) {
    const size_t from = static_cast<size_t>(k) * kLine;
    V.DESC[static_cast<size_t>(V.NUMDES + k)] = fixed(from < text.size() ? text.substr(from, kLine) : "", kLine);
  }
  std::string& last = V.DESC[static_cast<size_t>(V.NUMDES + n - 1)];
  const size_t end = is_blank(last) ? 0 : significant_length(last);
  if (end < kLine) last[end] = ']';
  V.NUMDES += n;
}

void PDVDCF(Wqcm& CM, std::string_view METHOD, int32_t NPASS, std::span<const int32_t> MSTSL, int32_t NSUBIN,
            int32_t AUTACC, std::string& ERRMES) {
  static const char* kName = "PDVDCF";
  VerbalDescription& V = VERBAL_DESCRIPTION;
  std::string mark;
  int32_t mlen = 0;
  WQBNFC("npch", mark, mlen, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  int32_t K = 0;
  CMGNCK("verbal", K, CM, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  if (K == 0) {
    WQTO("\\n Verbal description missing.", ERRMES);
    ERRMES = "E-no verbal description";
    PERETM(kName, ERRMES);
    return;
  }
  // The statement as stored.
  const int64_t s = std::llabs(static_cast<long long>(CM.CMST(K))), e = CM.CMEN(K);
  if (s < 1 || e < s || e > CM.CMCH.extent()) return internal_error(kName, "E-expected =", ERRMES);
  // The bounds are 1-based and inclusive, hence s - 1 and e - s + 1.
  const std::string_view text(CM.CMCH.data() + (s - 1), static_cast<size_t>(e - s + 1));
  std::string word;
  int32_t next = 0;
  CMGNWC(word, K, 1, next, 1, CM, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  // The "=" follows the second word (blanks between them are passed over).
  size_t eq = next >= 1 ? static_cast<size_t>(next - 1) : text.size();
  while (eq < text.size() && text[eq] == ' ') ++eq;
  if (eq >= text.size() || text[eq] != '=') return internal_error(kName, "E-expected =", ERRMES);
  if (text.back() != ';') return internal_error(kName, "E-expected ;", ERRMES);
  // Leaves out the "=" and the final ";": with "=" at index 5 of a text of 10 characters, the body
  // is the 3 characters at 6 to 8.
  const std::string_view body = text.substr(eq + 1, text.size() - eq - 2);
  const char m = mark.empty() ? '\x01' : mark[0];
  int32_t numdes = 1;
  for (char c : body)
    if (c == m) ++numdes;
  // Three lines beyond the user's: one for the method and two for the Command file, which hold a
  // name of up to 146 characters. VBDSCE leaves out a longer one.
  if (!allocate(V, std::max(1, numdes + 3), kName, ERRMES)) return;
  int32_t line = 0;
  size_t col = 0;
  for (char c : body) {
    if (c == m) {
      ++line;
      col = 0;
      continue;
    }
    // Characters past column 79 are dropped, not carried over to the next line.
    if (col < kLine) V.DESC[static_cast<size_t>(line)][col] = c;
    ++col;
  }
  V.NUMDES = numdes;
  int32_t K2 = 0;
  // A second search that still finds a statement means the description was given twice, which ends
  // the routine.
  CMGNCK("verbal", K2, CM, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  if (K2 != 0) {
    WQTO1("\\n Found at least two lots of verbal description.\\n%s", "  This is not allowed.", 0, ERRMES);
    ERRMES = "E-Repeated verbal description";
    PERETM(kName, ERRMES);
    return;
  }
  VBDSCE(V, METHOD, NPASS, MSTSL, NSUBIN, AUTACC, g_cmf_name, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  WQTO("\\n VERBAL DESCRIPTION IS AS FOLLOWS:\\n", ERRMES);
  if (!is_error(ERRMES)) WQTOAC('t', 0, static_cast<int32_t>(V.DESC.size()), V.DESC, 1, V.NUMDES, ERRMES);
  if (is_error(ERRMES)) PERET(kName);
}

void VBDSC(std::string_view METHOD, int32_t NPASS, std::span<const int32_t> MSTSL, int32_t NSUBIN, int32_t AUTACC,
           std::string& ERRMES) {
  static const char* kName = "VBDSC";
  VerbalDescription& V = VERBAL_DESCRIPTION;
  int32_t full = 0;
  WQTO("\\n VERBAL DESCRIPTION", ERRMES);
  if (!is_error(ERRMES)) WQFPRT(full, ERRMES);
  if (!is_error(ERRMES)) {
    if (!full) {
      WQTO1(" (Type '%t' to end it.)", "**end", 0, ERRMES);
    } else {
      WQTO1(" Type in the description, one line at a time, and\\n%s", "     press RETURN after each line.", 0, ERRMES);
      if (!is_error(ERRMES)) WQTO1("  Each line can have at most %i characters.", " ", 79, ERRMES);
      if (!is_error(ERRMES)) WQTO1(" After the last line is typed, press %s", "RETURN and then type", 0, ERRMES);
      if (!is_error(ERRMES)) WQTO1("%t               (followed by RETURN)", "**end", 0, ERRMES);
      if (!is_error(ERRMES)) WQTO(" at the beginning of the next line.", ERRMES);
    }
  }
  if (!is_error(ERRMES)) WQTO(" ", ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  std::vector<std::string> lines;
  for (;;) {
    std::string resp(kLine, ' ');
    WQINCS(resp, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    // The end mark is compared without regard to case or trailing blanks, but it must start in the
    // first column.
    std::string low(trim_right(resp));
    for (char& c : low)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (low == "**end") break;
    lines.push_back(fixed(resp, kLine));
  }
  // The one extra line is for the method; the lines naming the Command file then find no room and
  // are left out.
  if (!allocate(V, static_cast<int32_t>(lines.size()) + 1, kName, ERRMES)) return;
  for (size_t k = 0; k < lines.size(); ++k) V.DESC[k] = lines[k];
  V.NUMDES = static_cast<int32_t>(lines.size());
  VBDSCE(V, METHOD, NPASS, MSTSL, NSUBIN, AUTACC, g_cmf_name, ERRMES);
  if (is_error(ERRMES)) PERET(kName);
}

}  // namespace novek
