// The table of what answers a queued write that the database refused for
// good, by the write's kind; a kind without a row is named on the console.
// And what runs when the database answers again after an outage.
#pragma once

// Gives the store every row of the table (at start-up and at every reset).
void installRefusalHandlers();
