#pragma once
// Environment set-up shared by the program entry points: a private runtime folder when the
// session has none (Qt warns otherwise) and the offscreen platform for windowless runs.
void PrepareRuntimeEnvironment(bool windowless);
