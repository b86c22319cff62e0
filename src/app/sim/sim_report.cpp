/*
 * Writes one machine's finished figures as aligned text for a reader or as a JSON object for a
 * program. Both forms derive their shares, interval and quantiles from the same sums and counts
 * while writing, and leave the figures unchanged. A play is a paid spin with the series it starts.
 * The run must hold at least one paid spin, since the hit frequency divides by their number.
 */
#include "app/sim/sim_report.h"

#include <cstdio>
#include <ostream>

#include "platform/ui/number_text.h"
#include "slot/pay_data.h"

namespace sim {

namespace {

using platform::formatGrouped;

// Takes a fraction, not a percentage: 0.9512 prints as "95.12 %".
std::string percent(double share) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f %%", 100 * share);
  return text;
}

// "1 in N" of the paid spins, with the count.
std::string rate(uint64_t count, uint64_t spins) {
  // No count means no N to divide by; otherwise 4 in 1,000 spins gives "1 in 250.0" and then the
  // count.
  if (count == 0) return "never (0)";
  char text[64];
  std::snprintf(text, sizeof text, "1 in %.1f", static_cast<double>(spins) / static_cast<double>(count));
  return std::string(text) + " (" + formatGrouped(static_cast<double>(count)) + ")";
}

// Without stakes the share is 0 instead of a division by zero.
double share(double coins, double stakes) { return stakes > 0 ? coins / stakes : 0; }

// Four spaces and a name padded to 24 start the value after 28 characters. A longer name pushes
// its value right, and the buffer cuts a name after 35 characters.
void row(std::ostream& out, const std::string& name, const std::string& value) {
  char label[40];
  std::snprintf(label, sizeof label, "    %-24s", name.c_str());
  out << label << value << '\n';
}

// Also a key in the JSON object's rtpParts, so changing a word here changes what its readers must
// look up.
std::string bonusName(const MachineReport& r) { return r.wheel ? "wheel" : "chests"; }

// The limit of 100 matches kLastNewPlayerSpin in sim_run.cpp, which decides when a player is
// replaced; change both together.
std::string startingOdds(int32_t fromSpin) {
  if (fromSpin == -1) return "the sentinel odds (spin count -1)";
  if (fromSpin <= 100) return "the new-player odds (spin count " + std::to_string(fromSpin) + " to 100, fresh players)";
  return "the regular odds (from spin count " + std::to_string(fromSpin) + ")";
}

}  // namespace

void printReport(std::ostream& out, const MachineReport& r) {
  const Figures& f = r.figures;
  const RunConfig& c = r.config;
  const double bet = static_cast<double>(game::PayData::betline[static_cast<size_t>(c.betIndex)]);
  const double stake = bet * c.lanes;
  const Interval ci = interval95(f.returns);
  out << r.title << " (" << r.scene << "): " << formatGrouped(static_cast<double>(f.paidSpins))
      << " paid spins and " << formatGrouped(static_cast<double>(f.freeSpins)) << " free spins on "
      << startingOdds(c.fromSpin) << "\n";
  out << "  stake " << formatGrouped(bet) << " x " << c.lanes << " lines = " << formatGrouped(stake) << ", seed "
      << c.seed << ", " << c.threads << (c.threads == 1 ? " thread\n" : " threads\n");
  // The mean and its interval come from one return per play, coins won over the stake, with the
  // wins of its series included.
  row(out, "return to player", percent(f.returns.mean()) + "  (95 % interval " + percent(ci.low) + " to " +
                                   percent(ci.high) + ")");
  // These four parts do not overlap: lines, scatters and the bonus game count paid spins alone,
  // while whatever a free spin wins goes to free spins. A wheel opened during a series therefore
  // raises "free spins", not "wheel".
  row(out, "  lines", percent(share(f.lineWins, f.stakes)));
  row(out, "  scatters", percent(share(f.scatterWins, f.stakes)));
  row(out, "  free spins", percent(share(f.freeSpinWins, f.stakes)));
  row(out, "  " + bonusName(r), percent(share(f.bonusWins, f.stakes)));
  // The 28 spaces put the second line under the value column that row sets.
  row(out, "  jackpot", "left out: the tenth of each stake paid into the shared pool (not from the\n" +
                            std::string(28, ' ') + "balance) and the pool five wilds claim are in none of these figures");
  row(out, "hit frequency", percent(static_cast<double>(f.hits) / static_cast<double>(f.paidSpins)) +
                                "  (plays that win anything)");
  // The events counted include those of free spins, though the rates divide by paid spins alone.
  out << "  features, per paid spin:\n";
  row(out, "  line win", rate(f.lineHits, f.paidSpins));
  row(out, "  two scatters", rate(f.twoScatters, f.paidSpins));
  row(out, "  free-spin series", rate(f.series, f.paidSpins));
  row(out, "  award in a series", rate(f.retriggers, f.paidSpins));
  row(out, "  mystery fill", rate(f.fills, f.paidSpins));
  row(out, "  " + bonusName(r), rate(f.bonusGames, f.paidSpins));
  row(out, "  booster", rate(f.boosters, f.paidSpins));
  row(out, "  big win", rate(f.bigWins, f.paidSpins));
  row(out, "  five wilds (jackpot)", rate(f.fiveWilds, f.paidSpins));
  out << "  five of a kind, per paid spin:\n";
  for (size_t s = 0; s < f.fiveOfAKind.size() && s < r.symbolNames.size(); ++s)
    row(out, "  " + r.symbolNames[s], rate(f.fiveOfAKind[s], f.paidSpins));
  row(out, "largest win", formatGrouped(f.largestWin) + " (" + formatGrouped(f.largestWin / stake) + " x stake)");
  row(out, "standard deviation", [&] {
    char text[48];
    std::snprintf(text, sizeof text, "%.2f stakes a play", f.returns.sd());
    return std::string(text);
  }());
  // A balance run stopped at the cap enters the list with the cap as its length, so it lasted at
  // least that long. The number of such runs is added only when there are some.
  row(out, "balance of " + formatGrouped(c.startingBalance),
      "lasts " + formatGrouped(quantile(f.sessionSpins, 0.5)) + " paid spins (median), " +
          formatGrouped(quantile(f.sessionSpins, 0.1)) + " (tenth percentile), over " +
          formatGrouped(static_cast<double>(f.sessionSpins.size())) + " balances" +
          (f.sessionsAtCap > 0 ? ", " + formatGrouped(static_cast<double>(f.sessionsAtCap)) +
                                     " still playing after " + formatGrouped(static_cast<double>(c.sessionCap))
                               : std::string()));
}

// Shares stay fractions, 0.9512 rather than "95.12 %", and the features are raw counts for the
// reader to divide by paidSpins. boostedSpins, the spins drawn while a booster ran, is given only
// here.
platform::Json reportJson(const MachineReport& r) {
  const Figures& f = r.figures;
  const RunConfig& c = r.config;
  const Interval ci = interval95(f.returns);
  platform::Json fiveOfAKind = platform::Json::object();
  for (size_t s = 0; s < f.fiveOfAKind.size() && s < r.symbolNames.size(); ++s)
    fiveOfAKind[r.symbolNames[s]] = f.fiveOfAKind[s];
  return {
      {"machine", r.scene},
      {"title", r.title},
      {"paidSpins", f.paidSpins},
      {"freeSpins", f.freeSpins},
      {"fromSpin", c.fromSpin},
      {"seed", c.seed},
      {"threads", c.threads},
      {"betIndex", c.betIndex},
      {"lines", c.lanes},
      {"rtp", f.returns.mean()},
      {"rtpInterval95", {ci.low, ci.high}},
      {"rtpParts",
       {{"lines", share(f.lineWins, f.stakes)},
        {"scatters", share(f.scatterWins, f.stakes)},
        {"freeSpins", share(f.freeSpinWins, f.stakes)},
        {bonusName(r), share(f.bonusWins, f.stakes)}}},
      {"jackpot", "left out: the pool's contributions (a tenth of each stake) and its claims"},
      {"hitFrequency", static_cast<double>(f.hits) / static_cast<double>(f.paidSpins)},
      {"features",
       {{"lineWins", f.lineHits},
        {"twoScatters", f.twoScatters},
        {"freeSpinSeries", f.series},
        {"awardsInSeries", f.retriggers},
        {"mysteryFills", f.fills},
        {"bonusGames", f.bonusGames},
        {"boosters", f.boosters},
        {"boostedSpins", f.boostedSpins},
        {"bigWins", f.bigWins},
        {"fiveWilds", f.fiveWilds}}},
      {"fiveOfAKind", std::move(fiveOfAKind)},
      {"largestWin", f.largestWin},
      {"sd", f.returns.sd()},
      {"balance",
       {{"start", c.startingBalance},
        {"sessions", f.sessionSpins.size()},
        {"median", quantile(f.sessionSpins, 0.5)},
        {"p10", quantile(f.sessionSpins, 0.1)},
        {"atCap", f.sessionsAtCap},
        {"cap", c.sessionCap}}},
  };
}

}  // namespace sim
