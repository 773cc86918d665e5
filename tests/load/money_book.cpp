/*
 * Reads a batch of host events once, adding up per character what the cash events moved and what
 * the chat lines announced, and compares the sums after the last event. A payment and its
 * announcement may therefore come in either order, but must lie in the same batch. The character's
 * name joins them: a cash event carries it in its text, a chat line gets it from nameOf.
 */
#include "money_book.h"

#include <cstdlib>
#include <map>

#include "common/payout.h"

namespace {

bool startsWith(const std::string& text, const char* start) {
  return text.rfind(start, 0) == 0;
}

// The number after `key` in `text`, digit groups with "," read as one.
int64_t numberAfter(const std::string& text, const std::string& key) {
  const std::size_t at = text.find(key);
  if (at == std::string::npos) return 0;
  int64_t value = 0;
  for (std::size_t i = at + key.size(); i < text.size(); ++i) {
    if (text[i] == ',') continue;
    if (text[i] < '0' || text[i] > '9') break;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

bool inRange(int64_t cash) {
  return cash >= 0 && cash <= kCashLimit;
}

// What one receiver was paid and told in one moment.
struct Flow {
  int64_t paid = 0;
  int64_t taken = 0;
  int64_t announced = 0;
  int64_t tradeReward = 0;     // the last "Mission completed!" reward, until its total
  bool lastWasBounty = false;  // the limit line after a bounty: the rest stays on the carrier
};

}  // namespace

// Parses from the right, so a name may hold blanks: "Ann B +500 = 2500" gives "Ann B", 500 and
// 2500. On false the outputs stay as they were.
bool readCashEvent(const std::string& text, std::string& name, int64_t& amount, int64_t& cash) {
  const std::size_t equals = text.rfind(" = ");
  if (equals == std::string::npos) return false;
  const std::size_t blank = text.rfind(' ', equals - 1);
  if (blank == std::string::npos) return false;
  name = text.substr(0, blank);
  amount = std::strtoll(text.c_str() + blank + 1, nullptr, 10);
  cash = std::strtoll(text.c_str() + equals + 3, nullptr, 10);
  return true;
}

void MoneyBook::violation(const std::string& what) {
  // The first ten texts are kept; the counters go on past them.
  if (violations_.size() < 10) violations_.push_back(what);
}

void MoneyBook::settle(const std::vector<sim::Event>& events,
                       const std::function<std::string(unsigned)>& nameOf) {
  std::map<std::string, Flow> flows;
  for (const sim::Event& e : events) {
    if (e.tag == "cash") {
      std::string name;
      int64_t amount = 0, cash = 0;
      if (!readCashEvent(e.text, name, amount, cash)) continue;
      ++changes_;
      // The balance before the change is tested too: "+500 = 100" ends in range but would have
      // started at -400.
      if (!inRange(cash) || !inRange(cash - amount)) {
        ++outOfRange_;
        violation("cash change " + e.text);
      }
      Flow& flow = flows[name];
      net_[name] += amount;
      if (amount > 0) {
        flow.paid += amount;
        paid_ += amount;
      } else {
        flow.taken -= amount;
      }
      continue;
    }
    if (e.tag.rfind("chat ", 0) != 0) continue;
    Flow& flow = flows[nameOf(e.client)];
    const std::string& t = e.text;
    if (startsWith(t, "Mission completed! Reward: ")) {
      flow.tradeReward = numberAfter(t, "Reward: ");
      flow.announced += flow.tradeReward;
      flow.lastWasBounty = false;
    } else if (startsWith(t, "Total Reward: ")) {
      // The total includes the reward already added above, so the difference alone is added: 1000,
      // then a total of 1200, announces 1200.
      flow.announced += numberAfter(t, "Total Reward: ") - flow.tradeReward;
    } else if (startsWith(t, "Mission successfully completed! Reward: ")) {
      flow.announced += numberAfter(t, "Reward: ");
      flow.lastWasBounty = false;
    } else if (startsWith(t, "Earned ") && t.find("PVE Kill Reward Boost Skill Level") != std::string::npos) {
      flow.announced += numberAfter(t, " Additional ");
      flow.lastWasBounty = false;
    } else if (startsWith(t, "Payed ")) {
      flow.announced += numberAfter(t, "Payed ");
      flow.lastWasBounty = true;
    } else if (startsWith(t, "Credit limit reached: ")) {
      const int64_t rest = numberAfter(t, "reached: ");
      keptBack_ += rest;
      // Credits kept back are not in the cash paid, so a reward of 1000 with 300 kept back must
      // show 700.
      if (!flow.lastWasBounty) flow.announced -= rest;
    }
  }
  // Credits taken in the batch may come back, so they widen what passes: with 1000 announced and
  // 200 taken, 1000 to 1200 paid is explained, 999 or 1201 is not.
  for (const auto& [name, flow] : flows) {
    // A bounty order that the store could not keep gives its credits back.
    const bool explained = flow.paid >= flow.announced && flow.paid <= flow.announced + flow.taken;
    if (explained) continue;
    ++unexplained_;
    violation(name + " paid " + std::to_string(flow.paid) + " with " + std::to_string(flow.announced) +
              " announced and " + std::to_string(flow.taken) + " taken");
  }
}
