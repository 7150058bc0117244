// Horton infiltration on the pervious sub-area, tracked by the equivalent time tp on the Horton curve
// f(t) = fc + (f0 - fc) exp(-k t), with recovery of the capacity in dry steps.
#ifndef SEDSIM_HORTON_INFILTRATION_H
#define SEDSIM_HORTON_INFILTRATION_H

namespace sedsim {

class HortonInfiltration {
public:
    // `maxRateFtPerS` f0 and `minRateFtPerS` fc, ft/s; `decayPerS` k, 1/s; `regenerationPerS` r, 1/s.
    HortonInfiltration(double maxRateFtPerS, double minRateFtPerS, double decayPerS, double regenerationPerS);

    // Infiltration rate over a step of `stepS` seconds with water supply `supplyFtPerS` (ponded depth /
    // step + rain - evaporation), ft/s; advances tp. Returns ft/s (0 when the supply is not positive).
    double infiltrate(double supplyFtPerS, double stepS);
    // Average capacity over the next step from the current tp, ft/s (no state change).
    double capacity(double stepS) const;
    // Dry step without ponding: the capacity recovers (tp falls; at or below 30 s it becomes 0).
    void recover(double stepS);

    double equivalentTimeS() const { return tp_; }
    void setEquivalentTimeS(double tp) { tp_ = tp; }
    double maxEquivalentTimeS() const { return tmax_; }
    void reset() { tp_ = 0; }

private:
    // Cumulative infiltration along the Horton curve up to t, ft.
    double cumulative(double t) const;

    double f0_, fc_, k_, r_;
    double tmax_; // 16 / k, s: the curve counts as fully decayed after this time
    double tp_ = 0;
};

} // namespace sedsim

#endif
