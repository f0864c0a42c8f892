#include "extra/emitters.h"

#include "host/hostfile.h"
#include "runctl/errors.h"
#include "runctl/subsets.h"
#include "runctl/text.h"

namespace novek {

ExsRecord& ExsRecord::text(std::string_view s, size_t n) {
  for (size_t k = 0; k < n; ++k) b.push_back(static_cast<unsigned char>(k < s.size() ? s[k] : ' '));
  return *this;
}

ExsRecord& ExsRecord::letter(char c) {
  b.push_back(static_cast<unsigned char>(c));
  return *this;
}

ExsRecord& ExsRecord::i4(int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  for (int k = 0; k < 4; ++k) b.push_back(static_cast<unsigned char>((u >> (8 * k)) & 0xFFu));
  return *this;
}

void put_exs_record(int32_t UNIT, const ExsRecord& R, std::string_view ROUTINE, std::string& ERRMES) {
  const int st = host::write_record(UNIT, {{R.b.data(), R.b.size()}});
  if (st > 0) {
    WQWERR(UNIT, st, ERRMES);
    PERETM(ROUTINE, ERRMES);
  }
}

void put_exs_action(int32_t UNIT, std::string_view CODE, std::string_view ROUTINE, std::string& ERRMES) {
  ExsRecord r;
  r.text(CODE, 2);
  put_exs_record(UNIT, r, ROUTINE, ERRMES);
}

void KLCDTR(int32_t UNIT, int32_t TRNO, const Rxinc5& X, std::string& ERRMES) {
  const char* N = "KLCDTR";
  put_exs_action(UNIT, "tr", N, ERRMES);
  if (is_error(ERRMES)) return;
  ExsRecord r;
  r.text(X.TRHD(TRNO), 4).i4(X.TRFLN1(TRNO)).i4(X.TRFLN2(TRNO));
  put_exs_record(UNIT, r, N, ERRMES);
}

void KLCDST(int32_t UNIT, int32_t SETNO, const Rxinc5& X, const SetResult& R, std::string& ERRMES) {
  const char* N = "KLCDST";
  put_exs_action(UNIT, "st", N, ERRMES);
  if (is_error(ERRMES)) return;
  char op = ' ';
  int32_t s1 = 0, s2 = 0, cnd = 0;
  if (R.ISCN == R.IECN && (R.ISCN == -100 || R.ISCN == -110 || R.ISCN == -120)) {
    op = R.ISCN == -100 ? 'c' : R.ISCN == -110 ? 'u' : 'i';
    s1 = R.ISIN;
    s2 = R.IEIN;
  } else if (R.ISCN == -200 && R.IECN == -200) {
    s1 = R.ISIN;
    s2 = R.IEIN;
    cnd = 1;
  }
  ExsRecord r;
  r.i4(SETNO)
      .text(X.STNM(SETNO), 12)
      .i4(X.SZUB(SETNO))
      .letter(X.STTP(SETNO))
      .letter(R.SZST)
      .letter(X.STELST(SETNO))
      .i4(R.ELFN)
      .text(R.ELHD, 4)
      .i4(R.ISIN)
      .i4(R.IEIN)
      .i4(R.SZCN)
      .i4(R.ISCN)
      .i4(R.IECN)
      .text(R.STEM, 6)
      .letter(op)
      .i4(s1)
      .i4(s2)
      .i4(cnd);
  put_exs_record(UNIT, r, N, ERRMES);
}

void KLCDSS(int32_t UNIT, int32_t SSNO, const Rxinc5& X, char SSKIND, int32_t POSFN, const std::string& POSHD,
            int32_t ISCN, int32_t IECN, int32_t ISIN, int32_t IEIN, std::string& ERRMES) {
  const char* N = "KLCDSS";
  const int32_t a = X.SSLTSN(SSNO), b = X.SSBGSN(SSNO);
  put_exs_action(UNIT, "ss", N, ERRMES);
  if (is_error(ERRMES)) return;
  ExsRecord info;
  info.i4(SSNO).letter(X.STTP(a)).i4(a).letter(SSKIND);
  put_exs_record(UNIT, info, N, ERRMES);
  if (is_error(ERRMES)) return;
  if (SSKIND == 'C') {
    if (ISCN != -100 || IECN != -100) return internal_error(N, "E-Unexpected STISECN values", ERRMES);
    TSTEQI(ISIN, b, "E 1 765", ERRMES);
    if (is_error(ERRMES)) return PERETM(N, ERRMES);
    const int32_t rm = IEIN;
    int32_t found = 0, depth = 0;
    std::vector<int32_t> path(50, 0);
    WQISS(rm, b, X.NUMSS, X.SSLTSN.v, X.SSBGSN.v, found, depth, 50, "DSSDEC declared locally in KLCDSS", 0, path,
          ERRMES);
    if (is_error(ERRMES)) return PERET(N);
    if (!found) return internal_error(N, "E-Not subset", ERRMES);
    ExsRecord d;
    d.i4(b).i4(rm).i4(depth);
    for (int32_t k = 0; k < depth; ++k) d.i4(path[static_cast<size_t>(k)]);
    d.text(X.STNM(a), 12).text(X.STNM(b), 12);
    return put_exs_record(UNIT, d, N, ERRMES);
  }
  if (X.STTP(a) == 'n' && X.STTP(b) == 'n') {
    ExsRecord d;
    d.i4(SSNO).i4(a).i4(b).letter(SSKIND).i4(SSKIND == 'n' ? POSFN : 0).text(SSKIND == 'n' ? POSHD : "    ", 4);
    d.text(X.STNM(a), 12).text(X.STNM(b), 12);
    return put_exs_record(UNIT, d, N, ERRMES);
  }
  if (X.STTP(a) == 'i' && X.STTP(b) == 'i') {
    if (X.STELST(a) != X.STELST(b)) return internal_error(N, "E-Expected ELST equal", ERRMES);
    ExsRecord d;
    d.i4(SSNO).i4(a).i4(b).letter(X.STELST(a)).text(X.STNM(a), 12).text(X.STNM(b), 12);
    return put_exs_record(UNIT, d, N, ERRMES);
  }
}

}  // namespace novek
