#pragma once

// The credential file's path from this executable's own version resource (Windows only).
void runResourcePathTests();
