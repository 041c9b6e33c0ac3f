#pragma once

#include <QString>

// folder ending with "/"; empty stays empty.
QString FolderWithSlash(const QString &folder);

// The folder of the shipped samples that are kept out of teaching to test
// with: "проверка/" under shippedSamples (which ends with "/").
QString HeldOutFolder(const QString &shippedSamples);

// The test folder used when none was ever chosen, given the held-out folder:
// that folder when it holds samples, else its first subfolder by name that
// does, else none (empty). A sample here is one a test counts: a sample name
// that begins with one of the 33 letters.
QString DefaultTestFolder(const QString &heldOut);
