#pragma once

// Name cleaning and subfolder choice; portable, so these also run natively.
void runNameTests();
