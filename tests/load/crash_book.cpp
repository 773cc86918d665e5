/*
 * Saves a load run's books to a text file and adds them to a later run. crashBookOf copies the
 * totals out of the run, writeCrashBook puts one record on a line, readCrashBook parses them back
 * and carryCrashBook hands them on. Writer and reader share the record words and field order, so
 * both must change together.
 */
#include "crash_book.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

constexpr const char* kFirstLine = "vexa-load crash book";

// Keys as hex digits: names hold blanks, separators and line ends.
std::string hex(const std::string& bytes) {
  static const char* const kDigits = "0123456789abcdef";
  std::string out;
  // Unsigned, since a negative char would shift to an index before the table. "A b" becomes
  // 412062.
  for (unsigned char c : bytes) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  // An empty key still needs a token: the reader splits at blanks and would otherwise take the
  // first number for the key.
  return out.empty() ? "-" : out;
}

// Reverses hex two digits at a time, so 4120 gives "A" and a blank; an odd last digit is dropped.
std::string unhex(const std::string& digits) {
  std::string bytes;
  if (digits == "-") return bytes;
  for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
    bytes.push_back(static_cast<char>(std::strtol(digits.substr(i, 2).c_str(), nullptr, 16)));
  return bytes;
}

}  // namespace

CrashBook crashBookOf(const LoadRun& run, unsigned seed, std::size_t haltedBefore,
                      std::size_t crashedBefore) {
  CrashBook book;
  book.seed = seed;
  book.haltedBefore = haltedBefore;
  book.crashedBefore = crashedBefore;
  const std::map<std::string, std::array<int, 4>> levels = run.xp().levelsByFile();
  // A file with XP must also have levels, as at() throws for a missing one.
  for (const auto& [file, xp] : run.xp().xpByFile()) book.xp[file] = {xp, levels.at(file)};
  book.kills = run.kills().counts();
  book.credits = run.money().netByName();
  const BountyLedger& l = run.ledger();
  book.bountyOpen = l.open();
  book.bountyTaken = l.taken();
  book.bountyRefunded = l.refunded();
  book.bountyPaidOut = l.paidOut();
  book.bountyStrayTaken = l.strayTaken();
  book.brought = run.trades().brought();
  return book;
}

bool writeCrashBook(const CrashBook& book, const std::filesystem::path& file) {
  std::ostringstream out;
  out << kFirstLine << "\nseed " << book.seed << "\nhalted-before " << book.haltedBefore
      << "\ncrashed-before " << book.crashedBefore << "\n";
  for (const auto& [file, x] : book.xp)
    out << "xp " << hex(file) << " " << x.xp << " " << x.levels[0] << " " << x.levels[1] << " " << x.levels[2]
        << " " << x.levels[3] << "\n";
  for (const auto& [file, k] : book.kills)
    out << "kills " << hex(file) << " " << k.pve << " " << k.pvp << " " << k.pvpDeaths << " " << k.pveDeaths
        << "\n";
  for (const auto& [name, credits] : book.credits) out << "credits " << hex(name) << " " << credits << "\n";
  for (const auto& [file, amount] : book.bountyOpen) out << "bounty " << hex(file) << " " << amount << "\n";
  for (const auto& [file, units] : book.brought) out << "brought " << hex(file) << " " << units << "\n";
  out << "bounty-totals " << book.bountyTaken << " " << book.bountyRefunded << " " << book.bountyPaidOut
      << " " << book.bountyStrayTaken << "\nend\n";
  // The book is written beside the old one and renamed over it, so a failed write leaves the
  // earlier book as it was.
  const std::filesystem::path written = file.string() + ".new";
  {
    std::ofstream f(written, std::ios::binary | std::ios::trunc);
    f << out.str();
    // The flush brings write errors to light before the rename; the end of the block then closes
    // the file.
    if (!f.flush()) return false;
  }
  std::error_code error;
  std::filesystem::rename(written, file, error);
  return !error;
}

std::optional<CrashBook> readCrashBook(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  std::string line;
  if (!std::getline(in, line) || line != kFirstLine) {
    error = file.string() + " is no crash book of vexa-load";
    return std::nullopt;
  }
  CrashBook book;
  for (std::size_t number = 2; std::getline(in, line); ++number) {
    std::istringstream fields(line);
    std::string kind, digits;
    fields >> kind;
    // The only successful return: a file cut off before this record is refused, even if the lines
    // so far were readable.
    if (kind == "end") return book;
    const bool keyed =
        kind == "xp" || kind == "kills" || kind == "credits" || kind == "bounty" || kind == "brought";
    if (keyed) fields >> digits;
    const std::string key = unhex(digits);
    if (kind == "seed") {
      fields >> book.seed;
    } else if (kind == "halted-before") {
      fields >> book.haltedBefore;
    } else if (kind == "crashed-before") {
      fields >> book.crashedBefore;
    } else if (kind == "xp") {
      CrashBook::Xp& x = book.xp[key];
      fields >> x.xp >> x.levels[0] >> x.levels[1] >> x.levels[2] >> x.levels[3];
    } else if (kind == "kills") {
      KillCount& k = book.kills[key];
      fields >> k.pve >> k.pvp >> k.pvpDeaths >> k.pveDeaths;
    } else if (kind == "credits") {
      fields >> book.credits[key];
    } else if (kind == "bounty") {
      fields >> book.bountyOpen[key];
    } else if (kind == "brought") {
      fields >> book.brought[key];
    } else if (kind == "bounty-totals") {
      fields >> book.bountyTaken >> book.bountyRefunded >> book.bountyPaidOut >> book.bountyStrayTaken;
    } else {
      // An unknown record word is made to fail like a missing or unreadable number, so both end in
      // the error below.
      fields.setstate(std::ios::failbit);
    }
    if (!fields) {
      error = file.string() + ":" + std::to_string(number) + ": cannot be read: " + line;
      return std::nullopt;
    }
  }
  error = file.string() + " ends before its last line";
  return std::nullopt;
}

// The seed, haltedBefore and crashedBefore are not passed on here. Call it once per book: the
// ledger adds, so a second call would count the bounty sums twice.
void carryCrashBook(const CrashBook& book, LoadRun& run) {
  const LoadRun::CarriedBooks books = run.carriedBooks();
  for (const auto& [file, x] : book.xp) books.xp.carry(file, x.xp, x.levels);
  for (const auto& [file, count] : book.kills) books.kills.carry(file, count);
  for (const auto& [name, credits] : book.credits) books.money.carry(name, credits);
  for (const auto& [file, units] : book.brought) books.trades.carry(file, units);
  books.ledger.carry(book.bountyTaken, book.bountyRefunded, book.bountyPaidOut, book.bountyStrayTaken,
                     book.bountyOpen);
}
