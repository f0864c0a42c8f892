// Times of the closure and shock set-up for a model whose closure
// variables have about two million components: the closure statements, a
// uniform shock of the big variable, a shock over a list of nearly all its
// components, and its shocks read from a text data file, beside a plain
// read of the same file. The program's own messages go to messages.txt in
// the bench's folder.
// Usage: bench_closure_shocks_setup [components of the big variable]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "closure_shocks/shocks.h"
#include "closure_shocks/statements.h"
#include "closure_shocks/support.h"
#include "cmdfile/reader.h"
#include "common/runstart.h"
#include "files/openseq.h"
#include "files/units.h"
#include "host/hostfile.h"
#include "runctl/runctl.h"

using namespace novek;

namespace {

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The common terminal-only start, run as a batch (no recovery) with a
// Command file in use.
void start_run() {
  testing_common::set_terminal_run_settings();
  WQSREC(0);
  WQSCMF(1);
  std::string e;
  int32_t unit = 0;
  WQUNIT("begin", unit, e);
}

// The Command file TEXT read into the store as the main program reads it.
bool load(const std::string& name, const std::string& text) {
  {
    std::ofstream f(name, std::ios::binary | std::ios::trunc);
    f << text;
  }
  std::string e;
  int32_t unit = 0, opened = 0, reclout = 0;
  WQUNIT("new", unit, e);
  OPSEQ(unit, name, "old", "formatted", 0, reclout, opened, e);
  WQALCM(WQCM.CMST.allocated() ? "d" : "p", 1, 1, e);
  if (!is_error(e)) KMRCMF(unit, WQCM, 1, e);
  if (!is_error(e)) WQALCM("d", WQCM.NCM, WQCM.CMST(1), e);
  if (!is_error(e)) KMRCMF(unit, WQCM, 0, e);
  host::close_unit(unit, true);
  WQUNIT("end", unit, e);
  return !is_error(e);
}

}  // namespace

int main(int argc, char** argv) {
  const int32_t big = argc > 1 ? std::atoi(argv[1]) : 2000000;
  const std::string dir = (std::filesystem::temp_directory_path() / "novek_bench_closure").string();
  std::filesystem::create_directories(dir);
  const int out_fd = dup(1);
  if (std::freopen((dir + "/messages.txt").c_str(), "w", stdout) == nullptr) return 1;
  start_run();

  std::vector<std::string> names = {"x", "y", "z", "w"};
  for (auto& n : names) n = fixed(n, 15);
  std::vector<int32_t> sizes = {big, 10, 1, 5}, nin = {0, 0, 0, 0}, stn;
  const int32_t nvar = 4;
  const int64_t ncomp = static_cast<int64_t>(big) + 16;
  std::vector<int32_t> varoff = {0, big, big + 10, big + 11};
  ArgTables T;
  T.NVAR = nvar;
  T.VCNM = &names;
  T.VSIZE = &sizes;
  T.VNIN = &nin;
  T.VSTN = &stn;
  std::string sbset(static_cast<size_t>(ncomp), 'u'), bg(static_cast<size_t>(ncomp), ' ');
  std::vector<int32_t> wk1(static_cast<size_t>(big)), wk2(static_cast<size_t>(big));
  const int32_t mmshk = static_cast<int32_t>(2 * ncomp + 2);
  std::vector<float> shock(static_cast<size_t>(mmshk));
  std::vector<int32_t> expc(4), endc(4), exl(static_cast<size_t>(ncomp + 1)), enl(static_cast<size_t>(ncomp + 1));
  int32_t nex = 0, nen = 0;
  std::string e;

  // The closure.
  load(dir + "/closure.cmf", "exogenous x y ;\nrest endogenous ;\n");
  ClosureWork W;
  W.NVAR = nvar;
  W.NCOMP = static_cast<int32_t>(ncomp);
  W.VARNAM = &names;
  W.VARSIZ = &sizes;
  W.VAROFF = &varoff;
  W.MMNCOL = ncomp;
  W.SBSET1 = std::span<char>(sbset.data(), sbset.size());
  W.CM = &WQCM;
  W.T = &T;
  W.MMCOMP = big;
  W.CMPWK1 = &wk1;
  W.CMPWK2 = &wk2;
  W.SHOCK = &shock;
  W.MMSHK = mmshk;
  W.EXPTR = &expc;
  W.ENDPTR = &endc;
  W.TEXLST = &nex;
  W.EXLST = &exl;
  W.TNDLST = &nen;
  W.ENDLST = &enl;
  W.MMLIST = static_cast<int32_t>(ncomp + 1);
  auto t0 = std::chrono::steady_clock::now();
  ENINCF(W, 0, e);
  const double t_closure = seconds_since(t0);

  // The shock file: the big variable's values, ten to a line.
  const std::string file = dir + "/x.txt";
  {
    std::ofstream f(file);
    f << big << " real ;\n";
    for (int32_t k = 1; k <= big; ++k) f << (k % 97) * 0.25 << ((k % 10 == 0) ? "\n" : " ");
    f << "\n";
  }
  std::vector<int32_t> shptr(4), shlst(static_cast<size_t>(ncomp + 1));
  int32_t tshlst = 0, tshock = 0, shkun = 0;
  ShockSetup S;
  S.NVAR = nvar;
  S.VARNAM = &names;
  S.VARSIZ = &sizes;
  S.VARTYP = "pppp";
  S.MMLIST = static_cast<int32_t>(ncomp + 1);
  S.EXPTR = &expc;
  S.TEXLST = nex;
  S.EXLST = &exl;
  S.SHPTR = &shptr;
  S.TSHLST = &tshlst;
  S.SHLST = &shlst;
  S.MMSHK = mmshk;
  S.TSHOCK = &tshock;
  S.SHOCK = &shock;
  S.SHKUN = &shkun;
  S.BGSET1 = std::span<char>(bg.data(), bg.size());
  S.SBSET1 = std::span<char>(sbset.data(), sbset.size());
  S.MMCOMP = big;
  S.CMPWK1 = &wk1;
  S.T = &T;
  const char* texts[3] = {"shock x = uniform 1 ;\n", nullptr, nullptr};
  const std::string list = "shock x 2 - " + std::to_string(big) + " = uniform 2 ;\n";
  const std::string fromfile = "shock x = file " + file + " ;\n";
  texts[1] = list.c_str();
  texts[2] = fromfile.c_str();
  double t_shock[3] = {0, 0, 0};
  std::string errs[3];
  for (int i = 0; i < 3; ++i) {
    load(dir + "/shock.cmf", texts[i]);
    S.CM = &WQCM;
    e.clear();
    t0 = std::chrono::steady_clock::now();
    CMCHSH(S, e);
    t_shock[i] = seconds_since(t0);
    errs[i] = e;
  }
  // The plain read of the same file.
  int32_t unit = 0, opened = 0;
  e.clear();
  t0 = std::chrono::steady_clock::now();
  cs::open_old_quiet_eci(file, "formatted", unit, opened, e);
  int64_t product = 0;
  int32_t done = 0;
  cs::read_text_array(unit, shock, 1, mmshk, "MMSHK", -1, product, done, e);
  cs::close_keep(unit, e);
  const double t_read = seconds_since(t0);

  std::fflush(stdout);
  FILE* out = fdopen(out_fd, "w");
  std::fprintf(out, "closure and shock set-up, %lld variable components\n", static_cast<long long>(ncomp));
  std::fprintf(out, "  closure statements          %8.3f s\n", t_closure);
  const char* what[3] = {"uniform shock of x          ", "shock over a list of x      ", "shocks of x from a text file"};
  for (int i = 0; i < 3; ++i)
    std::fprintf(out, "  %s %8.3f s  %s\n", what[i], t_shock[i], std::string(trim_right(errs[i])).c_str());
  std::fprintf(out, "  plain read of the same file  %8.3f s  (%lld values)\n", t_read, static_cast<long long>(product));
  std::fprintf(out, "  file / plain read            %8.2f\n", t_read > 0 ? t_shock[2] / t_read : 0.0);
  std::fclose(out);
  std::filesystem::remove_all(dir);
  return 0;
}
