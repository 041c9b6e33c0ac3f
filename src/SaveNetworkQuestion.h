#pragma once

#include "session/NetworkRecord.h"

class QWidget;

// Asks "Сеть обучена и не сохранена. Сохранить её?" with the buttons
// Сохранить, Не сохранять and Отмена; Escape or closing the box cancels.
TSaveAnswer AskSaveNetworkQuestion(QWidget *parent);
