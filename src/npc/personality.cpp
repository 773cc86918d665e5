/*
 * Writes AI personality records from tables of offset, kind and value instead of named fields. The
 * base table serves ships as it stands; solars get the same table and then a short list of changes
 * on top. Both tables are checked against the record's bounds at compile time, which matters
 * because applyPersonality writes through raw offsets without a check of its own. The state graph
 * pointer is set separately and lies outside the range the tables may use.
 */
#include "npc/personality.h"

#include <algorithm>
#include <array>

#include "util/coding.h"

namespace {

using Kind = PersonalityValue::Kind;

// The four one-letter builders fix the kind and zero the member that kind does not use. They are
// constexpr so that the tables can be tested by static_assert.
constexpr PersonalityValue F(uint16_t offset, float value) {
  return {offset, Kind::Float, value, 0};
}
constexpr PersonalityValue I(uint16_t offset, int32_t value) {
  return {offset, Kind::Int32, 0.0f, value};
}
constexpr PersonalityValue B(uint16_t offset, int32_t value) {
  return {offset, Kind::Byte, 0.0f, value};
}
constexpr PersonalityValue W(uint16_t offset, int32_t value) {
  return {offset, Kind::Int16, 0.0f, value};
}

// Has to agree with the number of bytes applyPersonality writes for each kind. The default covers
// Float and Int32; a new kind of another width needs its own case, or fitsRecord would measure it
// wrongly.
constexpr std::size_t sizeOf(Kind kind) {
  switch (kind) {
    case Kind::Byte:
      return 1;
    case Kind::Int16:
      return 2;
    default:
      return 4;
  }
}

// The state graph pointer lives at offset 12; no value may touch it or run
// past the record.
constexpr std::size_t kStateGraphOffset = 12;
// With 4-byte pointers this is 16, so offsets 12 to 15 are refused and 16 is the first one a table
// may use.
constexpr std::size_t kStateGraphEnd = kStateGraphOffset + sizeof(void*);

template <std::size_t N>
constexpr bool fitsRecord(const std::array<PersonalityValue, N>& values) {
  // Tests both ends of each value: W(1000, 256) takes bytes 1000 and 1001, so the record must be
  // at least 1002 bytes long. Overlaps between entries are not tested, so a new offset has to be
  // compared with its neighbours by hand.
  return std::all_of(values.begin(), values.end(), [](const PersonalityValue& v) {
    return v.offset >= kStateGraphEnd && v.offset + sizeOf(v.kind) <= pub::AI::SetPersonalityParams::kSize;
  });
}

// Floats are the nearest 32-bit float to each decimal as written.
constexpr std::array kNpcPersonality = {
    B(24, 1),        F(28, 100.0f),   F(32, 0.4f),     I(36, 0),         F(40, 0.4f),      F(44, 0.2f),
    F(48, 1.5708f),  F(52, 0.5f),     F(56, 1.5708f),  F(60, 1.5708f),   F(64, 10.0f),     F(68, 0.5f),
    F(72, 75.0f),    F(76, 1.0f),     F(80, 1.0f),     F(84, 1.0f),      B(96, 1),         F(100, 0.25f),
    F(104, 0.25f),   F(108, 0.25f),   F(112, 0.25f),   F(116, 1.0f),     F(120, 10.0f),    I(124, 0),
    F(132, 1.0f),    F(136, 1.0f),    F(140, 1.0f),    F(144, 1.0f),     F(148, 1.0f),     F(152, 1.0f),
    F(156, 1.0f),    F(160, 1.0f),    F(164, 1.0f),    F(176, 1.0f),     F(180, 0.33f),    F(184, 0.33f),
    F(188, 0.33f),   F(192, 500.0f),  F(196, 0.25f),   F(200, 1.0f),     F(204, 1.0f),     F(208, 1.0f),
    F(216, 0.25f),   F(220, 0.25f),   F(224, 0.25f),   F(228, 0.25f),    F(232, 1.0f),     F(236, 1.5708f),
    F(240, 0.5f),    F(244, 0.3491f), F(248, 1.5708f), F(252, 10.0f),    F(256, 0.5f),     F(280, 1.0f),
    F(284, 1000.0f), F(288, 1.0f),    B(292, 1),       F(296, 1.0f),     F(300, 1.0f),     F(304, 1.0f),
    F(308, 1.0f),    F(312, 1.5708f), F(316, 1.0f),    F(324, 0.0873f),  F(328, 0.5f),     F(332, 0.1f),
    F(336, 1.0f),    B(340, 1),       F(344, 1.0f),    F(348, 100.0f),   F(352, 200.0f),   F(356, 1.0f),
    I(364, 0),       F(368, 1.0f),    F(372, 1.0f),    F(376, 2.0f),     F(380, 100.0f),   I(384, 0),
    F(388, 0.2f),    F(392, 1.0f),    I(396, 0),       F(400, 0.2f),     F(404, 1.0f),     I(408, 0),
    F(412, 0.1f),    F(416, 0.05f),   F(420, 15.0f),   F(424, 0.05f),    F(428, 1.0f),     F(432, 0.00001f),
    F(436, 100.0f),  F(440, 100.0f),  F(444, 1.0f),    F(448, 1.0f),     I(452, 0),        F(456, 0.1f),
    F(460, 15.0f),   F(464, 0.1f),    F(468, 0.1f),    F(472, 0.5f),     F(476, 0.7854f),  F(480, 200.0f),
    F(484, 800.0f),  B(488, 1),       I(492, 0),       F(496, 0.5f),     F(500, 0.01745f), F(520, 1.0f),
    F(524, 0.25f),   F(528, 0.25f),   F(532, 0.1f),    F(536, 1.0f),     F(540, 0.2f),     F(544, 0.4f),
    F(548, 0.2f),    F(552, 0.2f),    F(556, 0.5f),    F(560, 1.0f),     F(564, 1.0f),     F(568, 1.0f),
    F(572, 1.0f),    F(576, 1.0f),    F(588, 1.0f),    F(592, 1.0f),     F(596, 1.0f),     F(600, 800.0f),
    F(604, 5.0f),    I(608, 0),       I(612, 0),       I(616, 0),        F(620, 0.01f),    F(624, 1.0f),
    F(636, 1.0f),    F(640, 1.0f),    B(669, 1),       F(672, 1.0f),     I(680, 1),        F(684, 1.0f),
    F(688, 1.0f),    F(692, 5.0f),    I(704, 4),       F(712, 25000.0f), I(716, 11),       F(720, 5000.0f),
    I(724, 15),      I(728, 12),      I(872, 5),       I(876, 6),        I(880, 7),        B(904, 0),
    F(908, 3000.0f), I(912, 3),       I(916, 7),       I(920, 4),        I(992, 4),        F(996, 0.01f),
    W(1000, 256),
};
static_assert(fitsRecord(kNpcPersonality));

// Every offset here also occurs in the base table with the same width, so each change replaces a
// whole value and leaves no stale bytes. The kind may differ: offset 492 goes from the integer 0
// to the float 0.5.
constexpr std::array kSolarPersonalityChanges = {
    F(352, 100.0f), F(412, 0.5f),     I(416, 0),    F(420, 0.5f), I(424, 0),    I(428, 0),
    F(448, 0.3f),   F(456, 0.5f),     F(460, 0.5f), I(464, 0),    I(468, 0),    F(472, 8.0f),
    B(488, 0),      F(492, 0.5f),     F(532, 1.0f), F(564, 0.5f), F(568, 0.5f), F(572, 0.5f),
    F(576, 0.5f),   F(712, 15000.0f), I(916, 1),    I(920, 1),
};
static_assert(fitsRecord(kSolarPersonalityChanges));

}  // namespace

// The spans view the arrays above without copying them and take their length from them, so adding
// an entry needs no count to be updated.
const std::span<const PersonalityValue> npcPersonality(kNpcPersonality);
const std::span<const PersonalityValue> solarPersonalityChanges(kSolarPersonalityChanges);

// Bytes that no entry names keep what they held before, and where two entries share an offset the
// later one wins. Values passed in from elsewhere need the same bounds as fitsRecord demands.
void applyPersonality(pub::AI::SetPersonalityParams& params, std::span<const PersonalityValue> values) {
  for (const PersonalityValue& value : values) {
    unsigned char* at = params.bytes + value.offset;
    switch (value.kind) {
      case Kind::Float:
        encodeFloat32(at, value.real);
        break;
      case Kind::Int32:
        // The cast to unsigned keeps the bit pattern, so a negative value would be stored in two's
        // complement.
        encodeFixed32(at, static_cast<uint32_t>(value.integer));
        break;
      case Kind::Byte:
        *at = static_cast<unsigned char>(value.integer);
        break;
      case Kind::Int16:
        encodeFixed16(at, static_cast<uint16_t>(value.integer));
        break;
    }
  }
}

// The graph and the table touch separate bytes, so these two steps could run in either order.
void fillNpcPersonality(pub::AI::SetPersonalityParams& params, const char* stateGraphName) {
  params.setStateGraph(pub::StateGraph::get_state_graph(stateGraphName, 0));
  applyPersonality(params, npcPersonality);
}

void fillSolarPersonality(pub::AI::SetPersonalityParams& params) {
  params.setStateGraph(pub::StateGraph::get_state_graph("NOTHING", 0));
  applyPersonality(params, npcPersonality);
  // Has to come after the base table: offset 712 is first set to 25000 and then lowered to 15000.
  // The other way round, the ship values would overwrite every change.
  applyPersonality(params, solarPersonalityChanges);
}
