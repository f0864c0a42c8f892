// Group M00037: the contribution variables of the firms' import taxes and
// of the export and output taxes, then the margin, demand and price
// variables condensed out of the system. The order of the table is
// binding: atmfsd (S01619) is read by S01620 and S01621, ptrans (S01620)
// by S01632, and pcif (S01632) by S01634.
//
// Sets: 1 regions, 2 traded commodities, 3 margin commodities, 6
// endowments, 7 sectors, 9 all commodities, 25 the endowments of the
// subset switch. Maps: 1 (set 3 into set 2), 3 (set 2 into set 7), 9 (set
// 7 into set 9), 33 (set 25 into set 6). C00055 is an integer switch.
#include "generated/backsolve_update/drivers.h"
#include "generated/backsolve_update/frame.h"

namespace novek::bs {

namespace {

inline int32_t m93(int32_t x) { return map(9)(map(3)(x)); }

// "CNTqfmr": the firms' import taxes of region a, from S1 to S5.
void S01613() {
  const In c185(C00185), v5(V00005), c315(C00315), v8(V00008), c316(C00316), v30(V00030), c317(C00317),
      c45(C00045), v87(V00087), v103(V00103), c25(C00025), c93(C00093), v104(V00104);
  RealArray& t = V00216;
  for (int32_t a : set(1)) {
    const float s1 = sum(2, [&](int32_t b) { return v5(m93(b), a) * c315(b, a); });
    const float s2 = sum(2, [&](int32_t b) { return v8(b, a) * c316(b, a); });
    const float s3 = sum(7, [&](int32_t c) {
      return sum(2, [&](int32_t b) { return -(c45(b, c, a) * k01 * c185(a) * v87(b, c, a)); });
    });
    const float s4 = sum(7, [&](int32_t c) {
      return sum(2, [&](int32_t b) {
        return -(v103(b, c, a) * (c45(b, c, a) * k01 * c185(a) * c25(b) * (1.0 - c93(b, c, a))));
      });
    });
    const float s5 = sum(7, [&](int32_t c) {
      return sum(2, [&](int32_t b) {
        return v104(b, c, a) * (c45(b, c, a) * k01 * c185(a) * (c25(b) - c93(b, c, a) * c25(b)));
      });
    });
    t(a) = single(-(static_cast<double>(s1) + s2 + v30(a) * c317(a) + s3 + s4 + s5));
  }
}

// "CNTqfeijr", "CNTqfeir", "CNTqfer": ETAX x (qfe - pop).
void S01614() {
  const In c47(C00047), c185(C00185), v16(V00016), v30(V00030);
  RealArray& t = V00215;
  for (int32_t a : set(1))
    for (int32_t b : set(7))
      for (int32_t c : set(6)) t(c, b, a) = single(c47(c, b, a) * k01 * c185(a) * (v16(c, b, a) - v30(a)));
}

void S01615() {
  const In c47(C00047), c185(C00185), v16(V00016), v30(V00030);
  RealArray& t = V00214;
  for (int32_t a : set(1))
    for (int32_t b : set(6))
      t(b, a) = sum(7, [&](int32_t c) { return c47(b, c, a) * k01 * c185(a) * (v16(b, c, a) - v30(a)); });
}

void S01616() {
  const In c47(C00047), c185(C00185), v16(V00016), v30(V00030);
  RealArray& t = V00213;
  for (int32_t a : set(1))
    t(a) = sum(7, [&](int32_t b) {
      return sum(6, [&](int32_t c) { return c47(c, b, a) * k01 * c185(a) * (v16(c, b, a) - v30(a)); });
    });
}

// "CNTqoir", "CNTqor": PTAX x (qo - pop); the aggregate multiplies in
// the order EVSCALFACT x 0.01 x PTAX.
void S01617() {
  const In c49(C00049), c185(C00185), v14(V00014), v30(V00030);
  RealArray& t = V00212;
  for (int32_t a : set(1))
    for (int32_t b : set(9)) t(b, a) = single(c49(b, a) * k01 * c185(a) * (v14(b, a) - v30(a)));
}

void S01618() {
  const In c49(C00049), c185(C00185), v14(V00014), v30(V00030);
  RealArray& t = V00211;
  for (int32_t a : set(1))
    t(a) = sum(9, [&](int32_t b) { return c185(a) * k01 * c49(b, a) * (v14(b, a) - v30(a)); });
}

// "atmfsd": the margin technology as the sum of its four shifters.
void S01619() {
  const In v129(V00129), v128(V00128), v130(V00130), v131(V00131);
  const fm::Map m1 = map(1);
  RealArray& t = V00127;
  for (int32_t a : set(3))
    for (int32_t b : set(2))
      for (int32_t c : set(1))
        for (int32_t d : set(1)) t(a, b, c, d) = single(v129(b) + v128(m1(a)) + v130(c) + v131(d));
}

// "ptrans": the cost index of the margins, from the atmfsd just stored.
void S01620() {
  const In v135(V00135), v127(V00127), c122(C00122);
  RealArray& t = V00133;
  for (int32_t a : set(1))
    for (int32_t b : set(1))
      for (int32_t c : set(2))
        t(c, b, a) = sum(3, [&](int32_t d) { return (v135(d) - v127(d, c, b, a)) * c122(d, c, b, a); });
}

// "qtmfsd": the margin quantities.
void S01621() {
  const In v25(V00025), v127(V00127);
  RealArray& t = V00126;
  for (int32_t a : set(3))
    for (int32_t b : set(2))
      for (int32_t c : set(1))
        for (int32_t d : set(1)) t(a, b, c, d) = single(v25(b, c, d) - v127(a, b, c, d));
}

// "qpm" and "qgm": private and government imports.
void S01622() {
  const In v8(V00008), c25(C00025), v76(V00076), v77(V00077), v82(V00082);
  RealArray& t = V00012;
  for (int32_t a : set(2))
    for (int32_t b : set(1))
      t(a, b) = single(-(v8(a, b) * c25(a) - v76(a, b) * c25(a) - v77(a, b) * 1.0 + v82(a, b) * c25(a)));
}

void S01623() {
  const In v8(V00008), c25(C00025), v71(V00071), v72(V00072), v75(V00075);
  RealArray& t = V00007;
  for (int32_t a : set(2))
    for (int32_t b : set(1))
      t(a, b) = single(-(v8(a, b) * c25(a) - v71(a, b) * c25(a) - v72(a, b) * 1.0 + v75(a, b) * c25(a)));
}

// "pgov": the government price index.
void S01624() {
  const In v63(V00063), c70(C00070), v64(V00064), c71(C00071);
  RealArray& t = V00033;
  for (int32_t a : set(1)) t(a) = single(v63(a) * c70(a) + v64(a) * c71(a));
}

// "qva": value-added demand. The sums over endowments are formed over
// set 25 (mapped into set 6) with the weight C00055 and over all of set 6
// with the weight 1 - C00055.
void S01625() {
  const In c92(C00092), c72(C00072), v15(V00015), v13(V00013), v14(V00014), c73(C00073), v58(V00058),
      c74(C00074), v59(V00059), v66(V00066), v67(V00067), v93(V00093), v106(V00106), v94(V00094), v96(V00096),
      v97(V00097), c280(C00280), v107(V00107), v108(V00108);
  const fm::Map m9 = map(9), m33 = map(33);
  const double w = real(C00055), w1 = real(one_minus(C00055));
  RealArray& t = V00085;
  for (int32_t a : set(1))
    for (int32_t b : set(7)) {
      const float s1 = sum(25, [&](int32_t c) { return w * c92(b) * c72(m33(c), b, a) * v15(m33(c), b, a); });
      const float s2 = sum(6, [&](int32_t c) { return w1 * c92(b) * c72(c, b, a) * v15(c, b, a); });
      const float T = single(-(v13(m9(b), a) * c92(b)) - v14(m9(b), a) * 1.0 + s1 + s2 +
                             c73(b, a) * (w * c92(b)) * v58(b, a) + w * c92(b) * c74(b, a) * v59(b, a) -
                             c73(b, a) * (w * c92(b)) * v66(b, a) - w * c92(b) * c74(b, a) * v67(b, a) -
                             (c92(b) + -1.0) * v93(b));
      const float s3 = sum(25, [&](int32_t c) { return -(w * c92(b) * c72(m33(c), b, a) * v106(m33(c))); });
      const float s4 = sum(6, [&](int32_t c) { return -(w1 * c92(b) * c72(c, b, a) * v106(c)); });
      t(b, a) = single(-(static_cast<double>(T) - (c92(b) + -1.0) * v94(a) - (c92(b) + -1.0) * v96(b) -
                         (c92(b) + -1.0) * v97(a) + s3 + s4 - c280(b, a) * c92(b) * v107(b) -
                         c280(b, a) * c92(b) * v108(a)));
    }
}

// "pva": the value-added price, with the same switch.
void S01626() {
  const In c72(C00072), v15(V00015), c73(C00073), v58(V00058), c74(C00074), v59(V00059), v66(V00066),
      v67(V00067), v106(V00106), c280(C00280), v107(V00107), v108(V00108);
  const fm::Map m33 = map(33);
  const double w = real(C00055), w1 = real(one_minus(C00055));
  RealArray& t = V00084;
  for (int32_t a : set(1))
    for (int32_t b : set(7)) {
      const float s1 = sum(25, [&](int32_t c) { return -(w * c72(m33(c), b, a) * v15(m33(c), b, a)); });
      const float s2 = sum(6, [&](int32_t c) { return -(w1 * c72(c, b, a) * v15(c, b, a)); });
      const float s3 = sum(25, [&](int32_t c) { return w * c72(m33(c), b, a) * v106(m33(c)); });
      const float s4 = sum(6, [&](int32_t c) { return w1 * c72(c, b, a) * v106(c); });
      t(b, a) = single(-(static_cast<double>(s1) + s2 - w * c73(b, a) * v58(b, a) - w * c74(b, a) * v59(b, a) +
                         c73(b, a) * w * v66(b, a) + w * c74(b, a) * v67(b, a) + s3 + s4 + c280(b, a) * v107(b) +
                         v108(a) * c280(b, a)));
    }
}

// "qfm": firms' imports.
void S01627() {
  const In c25(C00025), c93(C00093), v8(V00008), v5(V00005), v87(V00087), v103(V00103), v104(V00104);
  RealArray& t = V00020;
  for (int32_t a : set(1))
    for (int32_t b : set(7))
      for (int32_t c : set(2))
        t(c, b, a) = single(-((c25(c) - c25(c) * c93(c, b, a)) * v8(c, a) -
                              (1.0 - c93(c, b, a)) * c25(c) * v5(m93(c), a) - v87(c, b, a) * 1.0 -
                              (1.0 - c93(c, b, a)) * c25(c) * v103(c, b, a) +
                              (c25(c) - c93(c, b, a) * c25(c)) * v104(c, b, a)));
}

// "pgd", "pgm", "ppd": purchase prices as market price plus tax.
void S01628() {
  const In v5(V00005), v74(V00074);
  RealArray& t = V00003;
  for (int32_t a : set(2))
    for (int32_t b : set(1)) t(a, b) = single(v5(m93(a), b) + v74(a, b));
}

void S01629() {
  const In v8(V00008), v75(V00075);
  RealArray& t = V00006;
  for (int32_t a : set(2))
    for (int32_t b : set(1)) t(a, b) = single(v8(a, b) + v75(a, b));
}

void S01630() {
  const In v5(V00005), v79(V00079);
  RealArray& t = V00009;
  for (int32_t a : set(2))
    for (int32_t b : set(1)) t(a, b) = single(v5(m93(a), b) + v79(a, b));
}

// "pf": the firms' composite price.
void S01631() {
  const In c93(C00093), v8(V00008), v5(V00005), v103(V00103), v104(V00104);
  RealArray& t = V00086;
  for (int32_t a : set(1))
    for (int32_t b : set(7))
      for (int32_t c : set(2))
        t(c, b, a) = single(-(-(c93(c, b, a) * v8(c, a)) - (1.0 - c93(c, b, a)) * v5(m93(c), a) -
                              (1.0 - c93(c, b, a)) * v103(c, b, a) - c93(c, b, a) * v104(c, b, a)));
}

// "pcif": the import price, from the ptrans just stored.
void S01632() {
  const In v121(V00121), c124(C00124), v5(V00005), v122(V00122), c125(C00125), v133(V00133);
  RealArray& t = V00026;
  for (int32_t a : set(1))
    for (int32_t b : set(1))
      for (int32_t c : set(2))
        t(c, b, a) = single(-(v121(c, b) * c124(c, b, a) - v5(m93(c), b) * c124(c, b, a) +
                              v122(c, b, a) * c124(c, b, a) - c125(c, b, a) * v133(c, b, a)));
}

// "pfob", "pms", "pfm", "ppm", "afe".
void S01633() {
  const In v5(V00005), v121(V00121), v122(V00122);
  RealArray& t = V00027;
  for (int32_t a : set(2))
    for (int32_t b : set(1))
      for (int32_t c : set(1)) t(a, b, c) = single(v5(m93(a), b) - v121(a, b) - v122(a, b, c));
}

void S01634() {
  const In v124(V00124), v123(V00123), v26(V00026);
  RealArray& t = V00024;
  for (int32_t a : set(2))
    for (int32_t b : set(1))
      for (int32_t c : set(1)) t(a, b, c) = single(v124(a, b, c) + v123(a, c) + v26(a, b, c));
}

void S01635() {
  const In v8(V00008), v104(V00104);
  RealArray& t = V00019;
  for (int32_t a : set(2))
    for (int32_t b : set(7))
      for (int32_t c : set(1)) t(a, b, c) = single(v8(a, c) + v104(a, b, c));
}

void S01636() {
  const In v8(V00008), v82(V00082);
  RealArray& t = V00011;
  for (int32_t a : set(2))
    for (int32_t b : set(1)) t(a, b) = single(v8(a, b) + v82(a, b));
}

void S01637() {
  const In v107(V00107), v106(V00106), v108(V00108);
  RealArray& t = V00091;
  for (int32_t a : set(6))
    for (int32_t b : set(7))
      for (int32_t c : set(1)) t(a, b, c) = single(v107(b) + v106(a) + v108(c));
}

const Backsolve kMembers[] = {
    {"S01613", "CNTqfmr", "CONT_EV_qfmr", S01613, {25, 45, 93, 185, 315, 316, 317}},
    {"S01614", "CNTqfeijr", "CONT_EV_qfeijr", S01614, {47, 185}},
    {"S01615", "CNTqfeir", "CONT_EV_qfeir", S01615, {47, 185}},
    {"S01616", "CNTqfer", "CONT_EV_qfer", S01616, {47, 185}},
    {"S01617", "CNTqoir", "CONT_EV_qoir", S01617, {49, 185}},
    {"S01618", "CNTqor", "CONT_EV_qor", S01618, {49, 185}},
    {"S01619", "atmfsd", "TRANSTECHANGE", S01619},
    {"S01620", "ptrans", "TRANSCOSTINDEX", S01620, {122}},
    {"S01621", "qtmfsd", "QTRANS_MFSD", S01621},
    {"S01622", "qpm", "PHHLDAGRIMP", S01622, {25}},
    {"S01623", "qgm", "GHHLDAGRIMP", S01623, {25}},
    {"S01624", "pgov", "GPRICEINDEX", S01624, {70, 71}},
    {"S01625", "qva", "VADEMAND", S01625, {55, 72, 73, 74, 92, 280}},
    {"S01626", "pva", "VAPRICE", S01626, {55, 72, 73, 74, 280}},
    {"S01627", "qfm", "INDIMP", S01627, {25, 93}},
    {"S01628", "pgd", "GHHDPRICE", S01628},
    {"S01629", "pgm", "GHHIPRICES", S01629},
    {"S01630", "ppd", "PHHDPRICE", S01630},
    {"S01631", "pf", "ICOMPRICE", S01631, {93}},
    {"S01632", "pcif", "FOBCIF", S01632, {124, 125}},
    {"S01633", "pfob", "EXPRICES", S01633},
    {"S01634", "pms", "MKTPRICES", S01634},
    {"S01635", "pfm", "DMNDIPRICES", S01635},
    {"S01636", "ppm", "PHHIPRICES", S01636},
    {"S01637", "afe", "AFEWORLD", S01637},
};

}  // namespace

const BacksolveGroup& group_m00037() {
  static const BacksolveGroup g{"M00037", kMembers};
  return g;
}

}  // namespace novek::bs

namespace novek {

void M00037(BacksolveArgs& A, std::string& ERRMES) { bs::run_group(bs::group_m00037(), A, ERRMES); }

}  // namespace novek
