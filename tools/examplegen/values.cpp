#include "examplegen/values.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <span>

#include "examplegen/auxwrite.h"
#include "files/headerarray/haarrays.h"
#include "files/headerarray/realarrays.h"
#include "runctl/messages.h"
#include "runctl/runcontrol.h"
#include "runctl/text.h"

namespace novek::example {

namespace {

// The splitting generator's output function: a bijection of 64-bit words
// whose every output bit depends on every input bit.
uint64_t mix64(uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Random numbers from the seed and a stream number, the same on every
// platform. Each stream's starting state is the seed and the stream number
// hashed together, so that the states of two streams lie far apart on the
// generator's cycle and no stream repeats another's sequence shifted.
struct Rng {
  uint64_t s;
  Rng(uint32_t seed, uint64_t stream) : s(mix64(mix64(seed) + mix64(stream ^ 0x9E3779B97F4A7C15ull))) {}
  double next() { return static_cast<double>(mix64(s += 0x9E3779B97F4A7C15ull) >> 11) * 0x1.0p-53; }
  double in(double lo, double hi) { return lo + (hi - lo) * next(); }
};

using Vec = std::vector<double>;

// Divides N consecutive entries from position AT by their sum.
void normalise(Vec& v, size_t at, size_t n, size_t stride = 1) {
  double t = 0.0;
  for (size_t k = 0; k < n; ++k) t += v[at + k * stride];
  for (size_t k = 0; k < n; ++k) v[at + k * stride] /= t;
}

Vec uniform(Rng& g, size_t n, double lo, double hi) {
  Vec v(n);
  for (auto& x : v) x = g.in(lo, hi);
  return v;
}

std::vector<float> to_float(const Vec& v) {
  std::vector<float> r(v.size());
  for (size_t k = 0; k < v.size(); ++k) r[k] = static_cast<float>(v[k]);
  return r;
}

}  // namespace

std::vector<double> random_draws(uint32_t seed, uint64_t stream, size_t n) {
  Rng g(seed, stream);
  return uniform(g, n, 0.0, 1.0);
}

Database base_values(const Model& m) {
  const size_t R = static_cast<size_t>(m.size.regions), C = static_cast<size_t>(m.size.commodities);
  const size_t NE = static_cast<size_t>(energy_commodities(m.size.commodities));  // margins and energy
  const size_t E = m.sets[5].elements.size(), P = C + 1, CG = C;  // endowments; producers, the last making capital goods
  const uint32_t seed = m.size.seed;
  uint64_t stream = 0;
  auto draw = [&](size_t n, double lo, double hi) {
    Rng g(seed, ++stream);
    return uniform(g, n, lo, hi);
  };

  // Index helpers, first index fastest.
  auto ir = [&](size_t i, size_t r) { return i + C * r; };
  auto ijr = [&](size_t i, size_t j, size_t r) { return i + C * (j + P * r); };
  auto ejr = [&](size_t e, size_t j, size_t r) { return e + E * (j + P * r); };
  auto er = [&](size_t e, size_t r) { return e + E * r; };
  auto irs = [&](size_t i, size_t r, size_t s) { return i + C * (r + R * s); };

  // Tax rates, each at least a tenth of a per cent: a rate within a few
  // single-precision roundings of zero makes the tax value (the flow at
  // agents' prices less that at market prices) cancel to exactly zero at
  // some steps of a run and not at others, and the left-hand side then
  // changes its pattern between steps, so the factorisation's pivots cannot
  // be reused.
  auto rate = [&](size_t n, double hi) { return draw(n, 0.001, hi); };
  const Vec to = rate(C * R, 0.08), tfd = rate(C * P * R, 0.06), tfi = rate(C * P * R, 0.06);
  const Vec tf = rate(E * P * R, 0.05), te = rate(E * R, 0.1);
  const Vec tpd = rate(C * R, 0.1), tpi = rate(C * R, 0.1), tgd = rate(C * R, 0.02), tgi = rate(C * R, 0.02);
  const Vec tx = rate(C * R * R, 0.04), tm = rate(C * R * R, 0.12), tau = draw(C * R * R, 0.02, 0.08);

  // Cost shares at agent prices: intermediate inputs take 30 to 50 per cent
  // of every producer's cost, the capital good's included; endowments the
  // rest, so that every endowment demand has a flow to move.
  Vec a = draw(C * P * R, 0.2, 1.0), b = draw(E * P * R, 0.2, 1.0);
  const Vec inter = draw(P * R, 0.3, 0.5);
  for (size_t r = 0; r < R; ++r)
    for (size_t j = 0; j < P; ++j) {
      const double A = inter[j + P * r];
      normalise(a, ijr(0, j, r), C);
      for (size_t i = 0; i < C; ++i) a[ijr(i, j, r)] *= A;
      normalise(b, ejr(0, j, r), E);
      for (size_t e = 0; e < E; ++e) b[ejr(e, j, r)] *= 1.0 - A;
    }
  const Vec mf = draw(C * P * R, 0.1, 0.4), mp = draw(C * R, 0.1, 0.4), mg = draw(C * R, 0.05, 0.3);
  Vec ap = draw(C * R, 0.2, 1.0), ag = draw(C * R, 0.2, 1.0);
  for (size_t r = 0; r < R; ++r) {
    normalise(ap, ir(0, r), C);
    normalise(ag, ir(0, r), C);
  }
  const Vec cp = draw(R, 0.55, 0.7), cg = draw(R, 0.12, 0.2), dr = draw(R, 0.04, 0.08);
  Vec theta = draw(R, 0.5, 1.5);
  normalise(theta, 0, R);
  // Sources of each importer's imports; the margins' mix and suppliers.
  Vec sigma = draw(C * R * R, 0.2, 1.0);
  for (size_t s = 0; s < R; ++s)
    for (size_t i = 0; i < C; ++i) normalise(sigma, irs(i, 0, s), R, C);
  Vec mu = draw(NE, 0.2, 1.0), omega = draw(NE * R, 0.2, 1.0);
  normalise(mu, 0, NE);
  for (size_t k = 0; k < NE; ++k) normalise(omega, k, R, NE);

  // The flows, solved by repeated substitution: outputs and incomes give
  // the demands, the demands give the outputs and incomes again. Each round
  // passes on at most half of the intermediate demand, so it converges.
  Vec VOA(P * R, 1.0), Y(R, 10.0 * static_cast<double>(C));
  Vec VDFA(C * P * R), VIFA(C * P * R), VDFM(C * P * R), VIFM(C * P * R), EVFA(E * P * R), VFM(E * P * R);
  Vec VDPA(C * R), VIPA(C * R), VDPM(C * R), VIPM(C * R), VDGA(C * R), VIGA(C * R), VDGM(C * R), VIGM(C * R);
  Vec VIMS(C * R * R), VIWS(C * R * R), VXWD(C * R * R), VXMD(C * R * R), VST(NE * R), VOM(C * R);
  Vec EVOA(E * R), SAVE(R), VDEP(R), NETINV(R);
  for (int round = 0; round < 2000; ++round) {
    for (size_t r = 0; r < R; ++r)
      for (size_t j = 0; j < P; ++j) {
        for (size_t i = 0; i < C; ++i) {
          const size_t k = ijr(i, j, r);
          const double f = a[k] * VOA[j + P * r];
          VDFA[k] = f * (1.0 - mf[k]);
          VIFA[k] = f * mf[k];
          VDFM[k] = VDFA[k] / (1.0 + tfd[k]);
          VIFM[k] = VIFA[k] / (1.0 + tfi[k]);
        }
        for (size_t e = 0; e < E; ++e) {
          const size_t k = ejr(e, j, r);
          EVFA[k] = b[k] * VOA[j + P * r];
          VFM[k] = EVFA[k] / (1.0 + tf[k]);
        }
      }
    for (size_t r = 0; r < R; ++r)
      for (size_t i = 0; i < C; ++i) {
        const size_t k = ir(i, r);
        VDPA[k] = ap[k] * (1.0 - mp[k]) * cp[r] * Y[r];
        VIPA[k] = ap[k] * mp[k] * cp[r] * Y[r];
        VDGA[k] = ag[k] * (1.0 - mg[k]) * cg[r] * Y[r];
        VIGA[k] = ag[k] * mg[k] * cg[r] * Y[r];
        VDPM[k] = VDPA[k] / (1.0 + tpd[k]);
        VIPM[k] = VIPA[k] / (1.0 + tpi[k]);
        VDGM[k] = VDGA[k] / (1.0 + tgd[k]);
        VIGM[k] = VIGA[k] / (1.0 + tgi[k]);
      }
    double margins = 0.0;
    for (size_t s = 0; s < R; ++s)
      for (size_t i = 0; i < C; ++i) {
        double vim = VIPM[ir(i, s)] + VIGM[ir(i, s)];
        for (size_t j = 0; j < P; ++j) vim += VIFM[ijr(i, j, s)];
        for (size_t r = 0; r < R; ++r) {
          const size_t k = irs(i, r, s);
          VIMS[k] = sigma[k] * vim;
          VIWS[k] = VIMS[k] / (1.0 + tm[k]);
          VXWD[k] = VIWS[k] / (1.0 + tau[k]);
          VXMD[k] = VXWD[k] / (1.0 + tx[k]);
          margins += VIWS[k] - VXWD[k];
        }
      }
    for (size_t r = 0; r < R; ++r)
      for (size_t k = 0; k < NE; ++k) VST[k + NE * r] = mu[k] * omega[k + NE * r] * margins;

    double change = 0.0;
    Vec newY(R), newVOA(VOA);
    for (size_t r = 0; r < R; ++r) {
      double taxes = 0.0, endow = 0.0;
      for (size_t i = 0; i < C; ++i) {
        double vdm = VDPM[ir(i, r)] + VDGM[ir(i, r)];
        for (size_t j = 0; j < P; ++j) vdm += VDFM[ijr(i, j, r)];
        double vom = vdm + (i < NE ? VST[i + NE * r] : 0.0);
        for (size_t s = 0; s < R; ++s) vom += VXMD[irs(i, r, s)];
        VOM[ir(i, r)] = vom;
        newVOA[i + P * r] = vom / (1.0 + to[ir(i, r)]);
        taxes += vom - newVOA[i + P * r];
        taxes += VDPA[ir(i, r)] - VDPM[ir(i, r)] + VIPA[ir(i, r)] - VIPM[ir(i, r)];
        taxes += VDGA[ir(i, r)] - VDGM[ir(i, r)] + VIGA[ir(i, r)] - VIGM[ir(i, r)];
        for (size_t j = 0; j < P; ++j)
          taxes += VDFA[ijr(i, j, r)] - VDFM[ijr(i, j, r)] + VIFA[ijr(i, j, r)] - VIFM[ijr(i, j, r)];
        for (size_t s = 0; s < R; ++s) {
          taxes += VXWD[irs(i, r, s)] - VXMD[irs(i, r, s)];  // export taxes of the exporter
          taxes += VIMS[irs(i, s, r)] - VIWS[irs(i, s, r)];  // tariffs of the importer
        }
      }
      for (size_t e = 0; e < E; ++e) {
        double vom = 0.0;
        for (size_t j = 0; j < P; ++j) {
          vom += VFM[ejr(e, j, r)];
          taxes += EVFA[ejr(e, j, r)] - VFM[ejr(e, j, r)];
        }
        EVOA[er(e, r)] = vom / (1.0 + te[er(e, r)]);
        taxes += vom - EVOA[er(e, r)];
        endow += EVOA[er(e, r)];
      }
      VDEP[r] = dr[r] * Y[r];
      newY[r] = endow - VDEP[r] + taxes;
      SAVE[r] = (1.0 - cp[r] - cg[r]) * Y[r];
    }
    double world = 0.0;
    for (size_t r = 0; r < R; ++r) world += SAVE[r];
    for (size_t r = 0; r < R; ++r) {
      NETINV[r] = theta[r] * world;
      newVOA[CG + P * r] = VDEP[r] + NETINV[r];
    }
    for (size_t k = 0; k < VOA.size(); ++k) change = std::max(change, std::fabs(newVOA[k] - VOA[k]) / newVOA[k]);
    for (size_t r = 0; r < R; ++r) change = std::max(change, std::fabs(newY[r] - Y[r]) / newY[r]);
    VOA = newVOA;
    Y = newY;
    if (change < 1e-15) break;
  }

  Database d;
  auto put = [&](int32_t c, const Vec& v) { d.real[c] = to_float(v); };
  put(3, SAVE);
  put(4, VDGA);
  put(5, VDGM);
  put(6, VIGA);
  put(7, VIGM);
  put(8, VDPA);
  put(9, VDPM);
  put(10, VIPA);
  put(11, VIPM);
  put(12, EVOA);
  put(13, EVFA);
  put(14, VDFA);
  put(15, VIFA);
  put(16, VFM);
  put(17, VIFM);
  put(18, VDFM);
  put(19, VDEP);
  put(20, VIMS);
  put(21, VIWS);
  put(22, VXWD);
  put(23, VXMD);
  put(24, VST);
  // Margins by flow: each flow's margin (world import less export value)
  // split by the margins' mix.
  Vec VTM(NE * C * R * R);
  for (size_t k = 0; k < C * R * R; ++k)
    for (size_t q = 0; q < NE; ++q) VTM[q + NE * k] = mu[q] * (VIWS[k] - VXWD[k]);
  put(113, VTM);
  // Capital stock: depreciation at 4 per cent.
  Vec VKB(R);
  for (size_t r = 0; r < R; ++r) VKB[r] = VDEP[r] / 0.04;
  put(106, VKB);
  put(134, Vec(R, 1.0));

  // Energy: the first NE commodities are the fuels, with a price per unit
  // and CO2 per unit; their purchases net of the carbon taxes and their
  // quantities follow below, once the taxes are drawn.
  const Vec price = draw(NE, 0.5, 2.0);
  const Vec co2 = draw(NE, 1.0, 3.0);  // CO2 per unit of each fuel
  put(199, co2);

  // Parameters.
  put(83, draw(C * R, 0.3, 0.9));   // substitution parameters of private demand
  put(86, draw(C * R, 0.8, 1.2));   // income parameters of private demand
  put(25, draw(C, 0.3, 0.7));
  put(111, draw(C, 1.5, 3.0));
  for (int32_t c : {56, 57, 58, 59, 60, 92, 94}) put(c, draw(P, 0.5, 1.5));
  for (int32_t c : {61, 62, 63, 64, 109}) put(c, draw(R, 0.5, 2.0));
  put(131, Vec(E, -1.0));
  for (int32_t c : {1, 211, 212, 213}) put(c, Vec(1, 1.0));
  d.ints[55] = {1};
  d.ints[110] = {0};
  // Small carbon taxes, a fraction of a per cent of the fuels' values: each
  // enters the linearised tax-rate and world-tax equations as a factor, so a
  // zero tax leaves their value and quantity columns without entries.
  put(206, draw(R, 0.001, 0.003));
  put(207, draw(R, 0.001, 0.003));
  // The regions' carbon taxes per tonne on domestic and imported fuels
  // (REGCTAXD, REGCTAXM) are their own taxes (CO2TAXD, CO2TAXM) and the
  // shifters of the emission targets and permit trade, which start at 0:
  // in the base data the levels are the taxes.
  d.real[208] = d.real.at(206);
  d.real[209] = d.real.at(207);
  // The purchases of the fuels hold their carbon tax, the tax per tonne
  // times the CO2 of the quantity bought: a purchase net of the tax at the
  // fuel's price p is the purchase over 1 + T E / p (T the tax per tonne of
  // the fuel's origin, domestic or imported, E its CO2 per unit), its
  // quantity the net purchase over p. The government's purchases carry the
  // tax at the households' rate (its carbon-tax powers move as theirs).
  const std::vector<float>& TD = d.real.at(206);
  const std::vector<float>& TM = d.real.at(207);
  auto net = [&](double gross, size_t k, const std::vector<float>& T, size_t r) {
    return gross / (1.0 + T[r] * static_cast<double>(static_cast<float>(co2[k])) / price[k]);
  };
  Vec vdfant(NE * C * R), vifant(NE * C * R), qd(NE * C * R), qi(NE * C * R);
  Vec vdpant(NE * R), vipant(NE * R), vdgant(NE * R), vigant(NE * R), qdc(NE * R), qic(NE * R);
  for (size_t r = 0; r < R; ++r) {
    for (size_t j = 0; j < C; ++j)
      for (size_t k = 0; k < NE; ++k) {
        const size_t x = k + NE * (j + C * r);
        vdfant[x] = net(VDFA[ijr(k, j, r)], k, TD, r);
        vifant[x] = net(VIFA[ijr(k, j, r)], k, TM, r);
        qd[x] = vdfant[x] / price[k];
        qi[x] = vifant[x] / price[k];
      }
    for (size_t k = 0; k < NE; ++k) {
      const size_t x = k + NE * r;
      vdpant[x] = net(VDPA[ir(k, r)], k, TD, r);
      vipant[x] = net(VIPA[ir(k, r)], k, TM, r);
      vdgant[x] = net(VDGA[ir(k, r)], k, TD, r);
      vigant[x] = net(VIGA[ir(k, r)], k, TM, r);
      qdc[x] = vdpant[x] / price[k];
      qic[x] = vipant[x] / price[k];
    }
  }
  put(200, vdfant);
  put(201, vifant);
  put(202, vdpant);
  put(203, vipant);
  put(204, vdgant);
  put(205, vigant);
  put(214, qd);
  put(215, qi);
  put(216, qdc);
  put(217, qic);
  // Land and natural resources are the sluggish endowments.
  d.ints[2].clear();
  for (const auto& e : m.sets[5].elements) d.ints[2].push_back(e == "land" || e == "natres" ? 1 : 0);
  return d;
}

void write_database(const std::string& dir, const Model& m, const Database& d, std::string& ERRMES) {
  {
    const std::string path = (std::filesystem::path(dir) / m.files[kFileSets - 1].actual).string();
    write_header_file(path, ERRMES, [&](int32_t u) {
      for (const Set& s : m.sets) {
        if (s.condition || is_error(ERRMES)) continue;
        std::vector<std::string> names = s.elements;
        for (auto& x : names) x.resize(12, ' ');
        PUTCV(u, s.header, names, static_cast<int32_t>(names.size()), 1, static_cast<int32_t>(names.size()), 12,
              "Set " + s.name + " " + s.label, ERRMES);
      }
    });
    if (is_error(ERRMES)) return;
  }
  for (int32_t file : {kFileData, kFilePar}) {
    const std::string path = (std::filesystem::path(dir) / m.files[static_cast<size_t>(file - 1)].actual).string();
    write_header_file(path, ERRMES, [&](int32_t u) {
      for (int32_t n = 1; n <= static_cast<int32_t>(m.coefs.size()) && !is_error(ERRMES); ++n) {
        const Coef& c = m.coef(n);
        if (!c.data || c.file != file) continue;
        const std::string longname = c.label + " (" + std::string(trim_right(c.name)) + ")";
        if (c.type == 'i') {
          const auto it = d.ints.find(n);
          if (it == d.ints.end()) {
            ERRMES = "E-No values for coefficient " + std::to_string(n);
            break;
          }
          const int32_t rows = c.dims.empty() ? 1 : c.dims[0];
          PUTIM(u, c.header, std::span<const int32_t>(it->second), rows, 1, rows, 1, longname, ERRMES);
          continue;
        }
        const auto it = d.real.find(n);
        int64_t count = 1;
        for (int32_t x : c.dims) count *= x;
        if (it == d.real.end() || static_cast<int64_t>(it->second.size()) != count) {
          ERRMES = "E-No values for coefficient " + std::to_string(n);
          break;
        }
        Ext7 ext{1, 1, 1, 1, 1, 1, 1}, first{1, 1, 1, 1, 1, 1, 1};
        for (size_t k = 0; k < c.dims.size(); ++k) ext[k] = c.dims[k];
        PUT7R(u, c.header, std::span<const float>(it->second), ext, first, ext, longname, 8000, false, ERRMES);
      }
    });
    if (is_error(ERRMES)) return;
  }
}

void write_command_file(const std::string& dir, const Model& m, std::string& ERRMES) {
  const std::string path = (std::filesystem::path(dir) / "novek.cmf").string(), tmp = path + ".tmp";
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    f << "! Novek example, " << m.size.regions << " regions, " << m.size.commodities
      << " commodities, seed " << m.size.seed << ": the data statements only.\n";
    f << "Auxiliary files = " << kAuxName << " ;\n";
    for (const File& x : m.files) f << "file " << x.logical << " = " << x.actual << " ;\n";
    f << "simulation = no ;\n";
    f << "log file = novek.log ;\n";
    f << "display file = novek.dis ;\n";
    f.close();
    if (!f) {
      std::remove(tmp.c_str());
      ERRMES = "E-Cannot write " + path;
      return;
    }
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::remove(tmp.c_str());
    ERRMES = "E-Cannot rename to " + path;
  }
}

}  // namespace novek::example
