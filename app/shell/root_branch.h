#pragma once

class AppState;

// Which top-level screen the state calls for, by the first rule that holds.
enum class RootBranch { Loading, StartError, SignIn, EmailGate, Shell, CategoryChoice };

RootBranch rootBranch(const AppState& state);
