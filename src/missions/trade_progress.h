// Delivery of trade missions: sales of the mission's good at its destination
// count towards it, purchases there take units back (the delivered count is a
// balance that may go below 0), and reaching the amount pays the character and
// refills the destination's board.
#pragma once

#include "platform/host.h"

// Host callback 36 (after the trade log): counts the sale for the active trade
// mission and completes it once the amount is reached.
void onGoodSold(const SGFGoodSellInfo& sale, uint clientID);

// Host callback 67 (after the trade log): takes bought units back from the
// delivered balance, which may go below 0 (units bought here must be sold
// again before any delivery counts).
void onGoodBought(const SGFGoodBuyInfo& purchase, uint clientID);

// Pays reward and Trade Credits Boost bonus, grants 1000 XP, takes the offer
// off its board, refills the destination board to three offers and ends the
// mission. A failed skill read ends it before any payment, leaving the mission
// to complete on the next sale.
void completeTradeMission(uint clientID);
