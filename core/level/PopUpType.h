// Why the resume popup is open.
#pragma once

enum class PopUpType { savepoint = 0, Timer = 1 };
