// The payout of a bounty to the player who destroyed its carrier, in two
// steps that each happen once, on one server only: the bounty is claimed
// (its row taken, its sum recorded as this server's claim), and each claim is
// paid to its hunter and removed. In write-behind mode the claim is made by
// the write queue and the hunter is paid when its answer arrives; a claim left
// by a crash or a lost answer is paid at the next start.
#pragma once

#include <string>

// Claims the victim's bounty for the killer and pays this server's claims.
void claimBountyFor(const std::string& killerFile, const std::wstring& killerName,
                    const std::string& victimFile, const std::wstring& victimName);

// Pays this server's claims not paid yet; at start-up and at every reload.
void payOpenBountyClaims();
