#include "runctl/runcontrol.h"

#include "host/environment.h"
#include "host/hostfile.h"
#include "host/stops.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/record.h"
#include "runctl/text.h"
#include "runctl/textutil.h"
#include "runctl/unitio.h"

namespace novek {

namespace rc {

Record::Record() {
  pos.fill('?');
  ints.fill(-1);
}

Record& record() {
  static Record r;
  return r;
}

}  // namespace rc

namespace {

// Tells the stop from outside where the closing lines go, as the stop
// routine would send them: the LOG file, the Report file, and the terminal
// unless the run is silent and logs to its LOG file only.
void note_stop_lines() {
  const char log = rc::pos(19);
  const bool logging = log == 'l' || log == 'b';
  const bool silent = rc::pos(8) == 's';
  host::set_stop_lines(logging ? rc::num(3) : -1, rc::pos(23) == 'y' ? rc::num(5) : -1, !(log == 'l' && silent));
}

constexpr int32_t kReleaseNumber = 69600;
constexpr std::string_view kReleaseText = "<Vantrel  Release 6.9.6 (test for Release 7)  October 2000>";
constexpr std::string_view kBuildKind = "KAVI";
constexpr std::size_t kNameLength = 256;

struct BuildKind {
  std::string_view name;
  std::string_view tag;
};
constexpr BuildKind kKinds[] = {{"KAVI", "KV"}, {"TELU", "TL"}, {"VASKO", "VS"}};

char yn(int32_t flag) { return flag != 0 ? 'y' : 'n'; }

// An internal error found by a getter or setter: the text, the banner
// unless told otherwise, and the first trace line under the routine's name.
void internal_error(std::string_view name, std::string_view text, bool banner, std::string& ERRMES) {
  ERRMES = text;
  if (banner) WQPGER(0);
  PERETM(name, ERRMES);
}

// A getter of a yes/no position whose value is outside its list.
void flag_getter(int p, char yes, char no, std::string_view name, std::string_view text, bool banner,
                 bool reset, int32_t& flag, std::string& ERRMES) {
  const char c = rc::pos(p);
  if (c == yes) {
    flag = 1;
    return;
  }
  if (c == no) {
    flag = 0;
    return;
  }
  flag = 0;
  if (reset) {
    rc::pos(p) = 'n';
    if (is_error(ERRMES)) return;
  }
  internal_error(name, text, banner, ERRMES);
}

// A getter of a position that also names a unit (positions 9, 11, 19, 23).
// Returns false after the internal error.
bool unit_getter_fault(int p, std::string_view name, std::string_view text, std::string& ERRMES) {
  rc::pos(p) = 'n';
  if (!is_error(ERRMES)) internal_error(name, text, true, ERRMES);
  return false;
}

}  // namespace

void reset_run_control() {
  rc::Record& r = rc::record();
  r.pos.fill('?');
  r.ints.fill(-1);
  r.dup_first_file = blanks(kNameLength);
  r.delete_ok_name = blanks(kNameLength);
  r.delete_err_name = blanks(kNameLength);
  r.env_state = 'n';
  r.env_dir.clear();
  r.env_len = 0;
  r.log_cut = 0;
}

void WQSREC(int32_t flag) { rc::pos(1) = flag != 0 ? 'r' : 'n'; }
void WQREC(int32_t& flag, std::string& ERRMES) {
  flag_getter(1, 'r', 'n', "WQREC", "E-UNEXPECTED VALUE OF WQRCON(1:1)", false, true, flag, ERRMES);
}

void WQSAPN(std::string_view text) { rc::pos(2) = text.empty() ? ' ' : text[0]; }
void WQAPN(std::string& text) {
  if (text.empty()) text.resize(1);
  store(text, std::string(1, rc::pos(2)));
}

void WQSSCC(int32_t flag) { rc::pos(3) = flag != 0 ? 'c' : 'n'; }

void WQSFPR(int32_t flag) { rc::pos(5) = flag != 0 ? 'f' : 'b'; }
void WQFPRT(int32_t& flag, std::string& ERRMES) {
  flag_getter(5, 'f', 'b', "WQFPRT", "E-UNEXPECTED VALUE OF WQRCON(5:5)", false, false, flag, ERRMES);
}

void WQSCMF(int32_t flag) { rc::pos(7) = yn(flag); }
void WQCMDF(int32_t& flag, std::string& ERRMES) {
  flag_getter(7, 'y', 'n', "WQCMDF", "E-UNEXPECTED VALUE OF WQRCON(7:7)", true, false, flag, ERRMES);
}

void WQSSIL(int32_t flag) {
  rc::pos(8) = flag != 0 ? 's' : 'n';
  note_stop_lines();
}
void WQSIL(int32_t& flag, std::string& ERRMES) {
  flag_getter(8, 's', 'n', "WQSIL", "E-Unexpected Report info in WQRCON(8:8)", true, true, flag, ERRMES);
}

void WQSSTI(char mode, int32_t unit, std::string& ERRMES) {
  rc::pos(9) = mode;
  if (mode == 'u' || mode == 'a') {
    rc::num(1) = unit;
  } else if (mode != 'n') {
    internal_error("WQSSTI", "E-Unexpected ISSTI", true, ERRMES);
  }
}
void WQSTI(char& mode, int32_t& unit, std::string& ERRMES) {
  const char c = rc::pos(9);
  if (c == 'u' || c == 'a') {
    mode = c;
    unit = rc::num(1);
  } else if (c == 'n') {
    mode = 'n';
  } else {
    mode = 'n';
    unit_getter_fault(9, "WQSTI", "E-Unexpected STI info in WQRCON(9:9)", ERRMES);
  }
}

void WQSTXC(int32_t flag) { rc::pos(10) = yn(flag); }
void WQTXC(int32_t& flag, std::string& ERRMES) {
  const char c = rc::pos(10);
  if (c == 'y' || c == 'n') {
    flag = c == 'y' ? 1 : 0;
    return;
  }
  flag = 0;
  rc::pos(10) = 'n';
  if (!is_error(ERRMES)) internal_error("WQTXC", "E-Unexpected Report info in WQRCON(10:10)", true, ERRMES);
}

void WQSSIF(int32_t flag, int32_t unit) {
  rc::pos(11) = yn(flag);
  if (flag != 0) rc::num(2) = unit;
}
void WQSIF(int32_t& flag, int32_t& unit, std::string& ERRMES) {
  const char c = rc::pos(11);
  if (c == 'y') {
    flag = 1;
    unit = rc::num(2);
  } else if (c == 'n') {
    flag = 0;
  } else {
    flag = 0;
    unit_getter_fault(11, "WQSIF", "E-Unexpected SIF info in WQRCON(11:11)", ERRMES);
  }
}

void WQSCXC(int32_t flag, int32_t report) { rc::pos(12) = flag == 0 ? 'n' : (report == 0 ? 'y' : 'Y'); }
void WQCXC(int32_t& convert, int32_t& note, std::string& ERRMES) {
  const char c = rc::pos(12);
  if (c == 'y' || c == 'Y' || c == 'n') {
    convert = c == 'n' ? 0 : 1;
    note = c == 'Y' ? 1 : 0;
    return;
  }
  convert = 0;
  note = 0;
  rc::pos(12) = 'n';
  if (!is_error(ERRMES)) internal_error("WQCXC", "E-Unexpected Report info in WQRCON(12:12)", true, ERRMES);
}

void WQSEHA(std::string_view text, std::string& ERRMES) {
  const std::string_view t = trim_right(text);
  if (t == "on")
    rc::pos(13) = 'y';
  else if (t == "off")
    rc::pos(13) = 'n';
  else if (t == "local")
    rc::pos(13) = 'l';
  else
    internal_error("WQSEHA", "E-Unexpected EHA", true, ERRMES);
}
void WQEHA(std::string& text, std::string& ERRMES) {
  switch (rc::pos(13)) {
    case 'y': text = "on"; return;
    case 'n': text = "off"; return;
    case 'l': text = "local"; return;
    default: internal_error("WQEHA", "E-UNEXPECTED VALUE OF WQRCON(13:13)", true, ERRMES);
  }
}

void WQSEFO(int32_t flag) { rc::pos(15) = yn(flag); }
void WQEFO(int32_t& flag, std::string& ERRMES) {
  flag_getter(15, 'y', 'n', "WQEFO", "E-UNEXPECTED VALUE OF WQRCON(15:15)", true, false, flag, ERRMES);
}

void WQSECI(int32_t flag) { rc::pos(17) = yn(flag); }
void WQECI(int32_t& flag, std::string& ERRMES) {
  flag_getter(17, 'y', 'n', "WQECI", "E-UNEXPECTED VALUE OF WQRCON(17:17)", true, false, flag, ERRMES);
}

void WQDPHS(std::string_view ACTION, char& DUPFAT, char DUPOCC, int32_t UNIT, std::string& ERRMES) {
  rc::Record& r = rc::record();
  const std::string_view act = trim_right(ACTION);
  if (act == "s") {
    if (DUPFAT == 'd' || DUPFAT == 'k' || DUPFAT == 'w' || DUPFAT == 'i') {
      rc::pos(16) = DUPFAT;
    } else {
      rc::pos(16) = 'd';
      if (!is_error(ERRMES)) {
        internal_error("WQDPHS", "E-Unexpected DUPFAT value to set", true, ERRMES);
        return;
      }
    }
    r.dup_first_file = blanks(kNameLength);
    if (DUPOCC == 'y' || DUPOCC == 'n') {
      rc::pos(18) = DUPOCC;
    } else if (DUPOCC != ' ') {
      rc::pos(18) = 'n';
      if (!is_error(ERRMES)) internal_error("WQDPHS", "E-Unexpected DUPOCC value to set", true, ERRMES);
    }
  } else if (act == "o") {
    rc::pos(18) = DUPOCC;
    if (is_blank(r.dup_first_file)) {
      std::string name;
      if (unitio::full_name(UNIT, name) && !is_blank(name)) r.dup_first_file = fixed(name, kNameLength);
    }
    DUPFAT = rc::pos(16);
    if ((DUPFAT == 'd' || DUPFAT == 'k') && !is_error(ERRMES)) {
      ERRMES = "E-Duplicate headers";
      PERETM("WQDPHS", ERRMES);
    }
  } else if (act == "m") {
    const char policy = rc::pos(16);
    if (rc::pos(18) != 'y' || (policy != 'w' && policy != 'i')) return;
    WQTOWE('t', 0, 'x', " ");
    WQTOWE('t', 0, 'x', "%%WARNING. There have been duplicate headers on at least one file.");
    if (!is_blank(r.dup_first_file)) {
      WQTOWE('t', 0, 'x', "First such file is");
      WQTOWE('t', 0, 'x', r.dup_first_file);
    }
    WQTOWE('t', 0, 'x', "See the LOG file (if is one) for details.");
    WQTOWE('t', 0, 'x', " ");
    WQWRN("in", 1);
    if (is_blank(ERRMES)) ERRMES = "W-Have been duplicate headers";
  } else if (!is_error(ERRMES)) {
    internal_error("WQDPHS", "E-Unexpected ACTION=" + std::string(ACTION), true, ERRMES);
  }
}

void WQSLOG(int32_t flag, int32_t unit, char mode, std::string& ERRMES) {
  if (flag == 0) {
    rc::pos(19) = 'n';
    note_stop_lines();
    return;
  }
  rc::num(3) = unit;
  if (mode == 'l' || mode == 'b')
    rc::pos(19) = mode;
  else
    internal_error("WQSLOG", "E-Unexpected OUTCH", true, ERRMES);
  note_stop_lines();
}
void WQLOG(char& mode, int32_t& unit, std::string& ERRMES) {
  const char c = rc::pos(19);
  if (c == 'l' || c == 'b') {
    mode = c;
    unit = rc::num(3);
  } else if (c == 'n') {
    mode = 'n';
  } else {
    mode = 'n';
    unit_getter_fault(19, "WQLOG", "E-Unexpected LOG info in WQRCON(19:19)", ERRMES);
  }
}

void WQDFRO(std::string_view ACTION, int32_t& FLAG, int32_t& UNIT, std::string& NAME, std::string& ERRMES) {
  rc::Record& r = rc::record();
  const std::string_view act = trim_right(ACTION);
  const bool ok_file = act == "so" || act == "?o";
  const bool err_file = act == "se" || act == "?e";
  if (!ok_file && !err_file) {
    if (!is_error(ERRMES)) internal_error("WQDFRO", "E-Unexpected ACTION " + std::string(ACTION), true, ERRMES);
    return;
  }
  const int p = ok_file ? 20 : 22;
  const int n = ok_file ? 6 : 7;
  std::string& name = ok_file ? r.delete_ok_name : r.delete_err_name;
  if (act[0] == 's') {
    if (FLAG != 0) {
      rc::pos(p) = 'y';
      rc::num(n) = UNIT;
      name = fixed(NAME, kNameLength);
    } else {
      rc::pos(p) = 'n';
      rc::num(n) = -1000;
      name = blanks(kNameLength);
    }
  } else {
    if (rc::pos(p) == 'y') {
      FLAG = 1;
      NAME = std::string(trim_right(name));
    } else {
      FLAG = 0;
      NAME = " ";
    }
    UNIT = rc::num(n);
  }
}

void WQSSTP(int32_t flag) { rc::pos(21) = yn(flag); }
void WQISTP(int32_t& result) { result = rc::pos(21) == 'y' ? 1 : 0; }

void WQSRPT(int32_t flag, int32_t unit) {
  rc::pos(23) = yn(flag);
  if (flag != 0) rc::num(5) = unit;
  note_stop_lines();
}
void WQRPT(int32_t& flag, int32_t& unit, std::string& ERRMES) {
  const char c = rc::pos(23);
  if (c == 'y') {
    flag = 1;
    unit = rc::num(5);
  } else if (c == 'n') {
    flag = 0;
  } else {
    flag = 0;
    unit_getter_fault(23, "WQRPT", "E-Unexpected Report info in WQRCON(23:23)", ERRMES);
  }
}

void WQSWER(int32_t flag) { rc::pos(25) = yn(flag); }

void WQSCMP(std::string& /*ERRMES*/) {
  std::string_view tag = "??";
  for (const BuildKind& k : kKinds)
    if (k.name == kBuildKind) tag = k.tag;
  rc::pos(27) = tag[0];
  rc::pos(28) = tag[1];
}
void WQCCMP(std::string& NAME, std::string& /*ERRMES*/) {
  const char t[2] = {rc::pos(27), rc::pos(28)};
  const std::string_view tag(t, 2);
  for (const BuildKind& k : kKinds)
    if (k.tag == tag) {
      NAME = std::string(k.name);
      return;
    }
  NAME = "??";
}

void WQSPRN(std::string_view NAME, std::string& ERRMES) {
  std::string name = fixed(NAME, 8);
  KLTRCS(name, "UPPER", ERRMES);
  if (is_error(ERRMES)) {
    PERET("WQSPRN");
    return;
  }
  for (int i = 0; i < 8; ++i) rc::pos(31 + i) = name[static_cast<std::size_t>(i)];
}
void WQPRN(std::string& NAME) {
  NAME = blanks(8);
  for (int i = 0; i < 8; ++i) NAME[static_cast<std::size_t>(i)] = rc::pos(31 + i);
}

void RELINF(std::string& TEXT, std::string& /*ERRMES*/) {
  TEXT = std::string(kReleaseText);
  rc::num(14) = kReleaseNumber;
}
int32_t release_number() { return rc::num(14); }

void WQSPVI(int32_t n) { rc::num(15) = n; }
void WQPVI(int32_t& n) { n = rc::num(15) < 0 ? 1 : rc::num(15); }

void set_start_date(int32_t day_of_year, int32_t year) {
  rc::num(49) = day_of_year;
  rc::num(50) = year;
}
void start_date(int32_t& day_of_year, int32_t& year) {
  day_of_year = rc::num(49);
  year = rc::num(50);
}

void WQRTLENV(std::string_view ACTION, std::string& DIR, int32_t& LEN, std::string& ERRMES) {
  rc::Record& r = rc::record();
  const std::string_view act = trim_right(ACTION);
  if (act == "s") {
    r.env_state = 'n';
    return;
  }
  if (act != "c") {
    internal_error("WQRTLENV", "E-Unexpected ACTION", true, ERRMES);
    return;
  }
  const std::size_t declared = DIR.empty() ? 80 : DIR.size();
  if (r.env_state == 'n') {
    r.env_state = 'y';
    const std::string value = fixed(host::env_value("wqdir"), 100);
    if (is_blank(value)) {
      r.env_dir = std::string(kDefaultInstallDir);
    } else {
      std::string v(trim_right(value));
      if (declared > 100 && v.size() > 98) {
        internal_error("WQRTLENV", "E-ENV2 too short", true, ERRMES);
        return;
      }
      if (v.size() > declared - 2) v.resize(declared - 2);
      r.env_dir = v;
    }
    r.env_len = static_cast<int32_t>(r.env_dir.size());
  } else if (r.env_state != 'y') {
    internal_error("WQRTLENV", std::string("E-Unexpected ENVKN ") + r.env_state, true, ERRMES);
    return;
  }
  DIR = fixed(r.env_dir, declared);
  LEN = r.env_len;
}

}  // namespace novek
