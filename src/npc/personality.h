// The AI personalities the plugin submits: the one of its NPC ships and the
// one of its solars, as values at byte offsets of the game's personality
// record.
#pragma once

#include <cstdint>
#include <span>

#include "platform/game.h"

// One value written into the personality record after its own constructor.
struct PersonalityValue {
  enum class Kind : uint8_t { Float, Int32, Byte, Int16 };
  uint16_t offset;
  Kind kind;
  float real;       // for Float
  int32_t integer;  // for Int32, Byte and Int16
};

// The values of an NPC ship's personality, in record order.
extern const std::span<const PersonalityValue> npcPersonality;
// Where a solar's personality differs from npcPersonality.
extern const std::span<const PersonalityValue> solarPersonalityChanges;

// Writes each value at its offset of the record.
void applyPersonality(pub::AI::SetPersonalityParams& params, std::span<const PersonalityValue> values);

// The personality operation of an NPC ship with the given state graph.
void fillNpcPersonality(pub::AI::SetPersonalityParams& params, const char* stateGraphName);
// The personality operation of a solar: state graph "NOTHING", npcPersonality
// with solarPersonalityChanges over it.
void fillSolarPersonality(pub::AI::SetPersonalityParams& params);
