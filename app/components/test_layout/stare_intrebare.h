#pragma once

// The state of one question in the number grid.
enum class StareIntrebare { neraspunsa, trimisa, corecta, gresita };
