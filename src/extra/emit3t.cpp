// The records of one WRITE or DISPLAY statement, from its token stream.
#include <vector>

#include "extra/emitters.h"
#include "extra/writestmt.h"
#include "runctl/errors.h"
#include "runctl/incpar.h"
#include "runctl/subsets.h"
#include "runctl/text.h"

namespace novek {

void KLCD3T(int32_t IGNO, int32_t UNIT, std::string_view KIND, const TokenBuffer& B, int32_t FIRST, int32_t LAST,
            const std::string& LABEL, const ExtraTables& E, std::string& ERRMES) {
  const char* N = "KLCD3T";
  Rxinc5& X = E.X;
  const ModelTables& T = E.T;
  const bool write = KIND == "wr";
  if (!write && KIND != "ds") return xinternal(N, "E-Unexpected type", ERRMES);
  char access = ' ', valform = 'i', fileform = '?';
  int32_t code = 0, fileno = -2456;
  std::string header(4, ' '), longnm(70, ' ');
  int32_t lnlen = 1;
  int32_t nargs = 0;
  char kinds[10] = {};
  int32_t nums[10] = {};
  int32_t actidx[7] = {}, actset[7] = {}, nact = 0, open = 0, nquant = 0;
  int state = 0;
  int32_t pos = FIRST;
  auto fail = [&](const char* text, bool banner) {
    if (banner) return xinternal(N, text, ERRMES);
    ERRMES = text;
    PERETM(N, ERRMES);
  };
  while (true) {
    if (pos > LAST) return fail("E-Expected end operator", true);
    StreamUnit U;
    KLNXT2(B, pos, LAST, U, T, X, ERRMES);
    if (is_error(ERRMES)) return PERET(N);
    const std::string_view op = trim_right(U.T.OPER);
    const std::string& kd = U.T.KIND;
    if (state == 0) {
      if (kd != "op" || op != (write ? "BWRIT" : "BDISP")) return fail("E-Expected begin operator", true);
      state = 1;
      pos = U.T.NEXT;
      continue;
    }
    if (state == 1) {
      if (kd == "ar") {
        access = 's';
        state = 2;
      } else if ((kd == "op" && op == "ALL") || kd == "rv") {
        access = 'c';
        state = 3;
      } else {
        return fail("E-Expected AR, CS or ALL", false);
      }
      continue;  // the same token again
    }
    pos = U.T.NEXT;
    switch (state) {
      case 2:
        if (kd != "ar") return fail("E-Expecting an array name", false);
        code = U.T.IVAL;
        if (code < 0 && !write) return fail("E-Unexpected CSNO", true);
        if (code < -1000) {
          valform = 'c';
          code = -(code + 1000);
        }
        if (code > 0) {
          nargs = T.CNIN[static_cast<size_t>(code - 1)];
          for (int32_t j = 0; j < std::min(nargs, 10); ++j) kinds[j] = 'i', nums[j] = 0;
        }
        state = write ? 5 : 8;
        if (!write) fileno = 0, fileform = '?';
        break;
      case 3:
        if (kd == "op" && op == "ALL") {
          for (int32_t k = 0; k < nact; ++k)
            if (actidx[k] == U.QINDEX) return fail("E-Index is already active", false);
          if (nact >= 7) return fail("E-TPINSK too large", true);
          actidx[nact] = U.QINDEX;
          actset[nact++] = U.QSET;
          ++nquant;
          ++open;
        } else if (kd == "rv") {
          code = U.T.IVAL;
          if (code < 1) return fail("E-Expect CSNO > 0", true);
          nargs = U.NARG;
          for (int32_t j = 0; j < std::min(nargs, 10); ++j) kinds[j] = U.KINDS[j], nums[j] = U.ARGS[j];
          if (nquant > 0) {
            state = 4;
          } else {
            state = write ? 5 : 8;
            if (!write) fileno = 0, fileform = '?';
          }
        }
        break;
      case 4:
        if (open <= 0) return fail("E-No operators on the stack", false);
        if (--open == 0) {
          state = write ? 5 : 8;
          if (!write) {
            fileno = 0;
            header = "    ";
            longnm.assign(70, ' ');
            lnlen = 1;
            fileform = ' ';
          }
        }
        break;
      case 5:
        if (kd != "ln") return fail("E-Expecting a logical file name", true);
        fileno = U.T.IVAL;
        if (fileno == -1) {
          fileform = ' ';
          state = 8;
        } else if (fileno >= 1 && fileno <= X.MMNFL && X.FLFM(fileno) == 'h') {
          fileform = 'h';
          state = 6;
        } else {
          fileform = fileno >= 1 && fileno <= X.MMNFL ? X.FLFM(fileno) : ' ';
          state = 8;
        }
        break;
      case 6:
        if (kd != "hd") return fail("E-Expecting a header", true);
        header = fixed(std::string_view(U.T.TEXT).substr(0, 4), 4);
        state = 7;
        break;
      case 7: {
        if (kd != "lg") return fail("E-Expecting long name", true);
        longnm = fixed(U.T.TEXT, 70);
        const size_t sig = significant_length(longnm);
        lnlen = static_cast<int32_t>(std::max<size_t>(sig, 1));
        state = 8;
        break;
      }
      case 8:
        if (kd != "op" || op != (write ? "EWRIT" : "EDISP")) return fail("E-Expected end operator", true);
        state = 9;
        break;
      default:
        return fail("E-UNEXPECTED STATE", true);
    }
    if (state == 9) break;
  }
  // Argument analysis.
  std::vector<int32_t> ranges, mapcounts, chain;
  if (code > 0) {
    const size_t i = static_cast<size_t>(code - 1);
    if (T.CNIN[i] > 7) return fail("E-Cannot handle more than 7 arguments", true);
    auto argset = [&](int32_t j) { return T.CSTN[static_cast<size_t>(T.CSTNPS[i] - 1 + j)]; };
    auto active_set = [&](int32_t idx, int32_t& s) {
      for (int32_t k = 0; k < nact; ++k)
        if (actidx[k] == idx) {
          s = actset[k];
          return true;
        }
      return false;
    };
    bool maps = false;
    if (access == 'c' && nargs > 0) {
      for (int32_t j = 0; j < nargs && !maps; ++j) {
        if (kinds[j] == 'i') {
          int32_t s = 0;
          if (!active_set(nums[j], s)) return fail("E-Index not active", true);
          if (s != argset(j)) maps = true;
        } else if (kinds[j] != 'e') {
          return fail("E-Unexpected value of INEL(I)", true);
        }
      }
    }
    if (maps) {
      access = 'S';
      for (int32_t j = 0; j < nargs; ++j) {
        if (kinds[j] == 'i') {
          int32_t s = 0;
          if (!active_set(nums[j], s)) return fail("E-Index not active", true);
          int32_t found = 0, depth = 0;
          std::vector<int32_t> path(60, 0);
          WQISS(s, argset(j), X.NUMSS, X.SSLTSN.v, X.SSBGSN.v, found, depth, 60, "MXSSDN", 0, path, ERRMES);
          if (is_error(ERRMES)) return PERET(N);
          if (!found) return fail("E-Expect subset", true);
          INCPAR(static_cast<int64_t>(chain.size()) + depth, 60, "MXSSDN", ERRMES);
          if (is_error(ERRMES)) return PERET(N);
          for (int32_t k = 0; k < depth; ++k) chain.push_back(path[static_cast<size_t>(k)]);
          ranges.push_back(s);
          if (X.STTP(s) == 'n')
            mapcounts.push_back(depth);
          else if (X.STTP(s) == 'i')
            mapcounts.push_back(-depth);
          else
            return fail("E-Unexpected STTP", true);
        } else {
          ranges.push_back(argset(j));
          mapcounts.push_back(0);
        }
      }
    }
    if (T.CSTP[i] == 'i' && T.CNIN[i] > 2) return fail("E-Reads/writes/disp of int coeff of at most 2 dim only", true);
  }
  // Records.
  const bool wm = access == 's' && write && code > 0 && T.CSMD[static_cast<size_t>(code - 1)] >= 1;
  put_exs_action(UNIT, "3t", N, ERRMES);
  if (is_error(ERRMES)) return;
  ExsRecord kr;
  kr.text(wm ? "wm" : KIND, 2).i4(IGNO);
  put_exs_record(UNIT, kr, N, ERRMES);
  if (is_error(ERRMES)) return;
  if (valform == 'c' && !wm) return fail("E-WRMAP problem", true);
  const bool tofile = fileno >= 1 && fileno <= X.MMNFL;
  const std::string too = tofile ? fixed(X.FLTOO(fileno), 3) : "???";
  const char sep = tofile ? X.FLSPSP(fileno) : ' ';
  const int32_t second = write ? fileno : (nquant > 0 ? 0 : -2456);
  if (!write) {
    header = "    ";
    lnlen = 1;
    fileno = 0;
    fileform = nquant > 0 ? ' ' : '?';
  }
  if (code > 0) {
    const size_t i = static_cast<size_t>(code - 1);
    if (wm) {
      ExsRecord m;
      m.letter(valform).i4(code).text(T.CSNM[i], 12).i4(T.CSMD[i]).i4(T.CSMC[i]).i4(lnlen);
      put_exs_record(UNIT, m, N, ERRMES);
      if (is_error(ERRMES)) return;
    }
    ExsRecord d;
    d.letter(access).i4(code).i4(T.CNIN[i]);
    for (int32_t j = 0; j < T.CNIN[i]; ++j) d.i4(T.CSTN[static_cast<size_t>(T.CSTNPS[i] - 1 + j)]);
    d.i4(fileno).i4(second).letter(fileform).text(header, 4).text(header, 4).i4(lnlen).letter(T.CSTP[i]);
    d.i4(T.CSOW[i]).i4(T.CSPOS[i]).text(T.CSNM[i], 12).i4(0).letter('y').text(too, 3).letter(sep).i4(0);
    d.letter(' ').i4(0).text(LABEL, 80);
    put_exs_record(UNIT, d, N, ERRMES);
  } else {
    const int32_t s = -code;
    if (s < 1 || s > X.NUMST) return fail("E-Unexpected CSNO", true);
    ExsRecord d;
    d.letter('s').i4(code).i4(0).i4(fileno).i4(second).letter(fileform).text(header, 4).text(header, 4).i4(lnlen);
    d.letter(header == "xXaS" ? 'S' : 's').i4(0).i4(0).text(X.STNM(s), 12).i4(0).letter('y').text("???", 3);
    d.letter(' ').i4(0).letter('n').i4(0).text("", 80);
    put_exs_record(UNIT, d, N, ERRMES);
  }
  if (is_error(ERRMES)) return;
  if (write) {
    ExsRecord l;
    l.text(longnm, static_cast<size_t>(lnlen));
    put_exs_record(UNIT, l, N, ERRMES);
    if (is_error(ERRMES)) return;
  }
  if (code > 0 && (access == 'c' || access == 'S')) {
    ExsRecord a;
    for (int32_t j = 0; j < nargs; ++j) a.i4(kinds[j] == 'i' ? 0 : nums[j]);
    if (access == 'S') {
      for (int32_t r : ranges) a.i4(r);
      int32_t m = 0;
      for (int32_t c : mapcounts) a.i4(c), m += c < 0 ? -c : c;
      a.i4(m);
      for (int32_t q : chain) a.i4(q);
    }
    a.i4(0);
    put_exs_record(UNIT, a, N, ERRMES);
    if (is_error(ERRMES)) return;
  }
  if (code <= 0) return;
  const size_t i = static_cast<size_t>(code - 1);
  if (T.CSOW[i] != 0) return fail("E-Expect coeff in memory", true);
  if (write && fileno >= 1 && fileno <= X.MMNFL && X.FLFM(fileno) == 't' && X.FLTOO(fileno) == "sso") {
    int32_t seen = 0, L = 1;
    for (int32_t j = 0; j < T.CNIN[i]; ++j) {
      if (access != 's' && kinds[j] != 'i') continue;
      const int32_t s = T.CSTN[static_cast<size_t>(T.CSTNPS[i] - 1 + j)];
      if (X.SZUB(s) > 1 && ++seen == 2) {
        L = X.SZUB(s);
        break;
      }
    }
    X.FLRLS(fileno) = std::max(X.FLRLS(fileno), L);
  }
}

}  // namespace novek
