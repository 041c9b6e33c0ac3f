#include "network/WholeNetFile.h"
#include "platform/Exception.h"
TNetFileKind NetFileKind(const QString &) { return TNetFileKind::Pixel; }
void SaveWholeNet(const TWholeNet &, const QString &) { throw Exception("not yet"); }
void LoadWholeNet(TWholeNet &, const QString &) { throw Exception("not yet"); }
