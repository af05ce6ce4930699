#pragma once

// Data protection round trips and refused blobs (Windows only).
void runDpapiTests();
