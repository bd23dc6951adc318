#pragma once

#include "platform/engine/Observable.h"

// The selected tab of one tab row: a shared value that outlives the screens, so a screen reopens
// on the tab chosen last and other code can choose a tab before it opens. Setting it always
// notifies (SetValueAndForceNotify), so choosing the current tab redraws it too.
using TabVariable = eng::Observable<int>;
