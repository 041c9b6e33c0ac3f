#pragma once
// Stand-in until the real file format lands.
#include "network/WholeNet.h"
#include <QString>
enum class TNetFileKind { Pixel, Whole };
TNetFileKind NetFileKind(const QString &fileName);
void SaveWholeNet(const TWholeNet &net, const QString &fileName);
void LoadWholeNet(TWholeNet &net, const QString &fileName);
