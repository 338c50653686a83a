// The game's own trace lines, one vocabulary for every subsystem that adds or removes apps,
// destroys obstacles or brings helpers, so that a run can be checked from outside:
//   {"event":"app","name":"BtFire","op":"added"|"removed","by":"gate"|"bonus"|"option"|"wear"|"thief"}
//   {"event":"obstacle","name":"Block3","op":"destroyed","by":"runner"|"BtFire"|"nuke"|...}
//   {"event":"helper","name":"HHunter","op":"call"|"action"|"dismissed"|"gone"}
//   {"event":"screen","name":"ScreenSettings","op":"shown"|"hidden"}
//   {"event":"screen","name":"ScreenSettings","op":"size"|"speed","value":2}   (net steps taken)
//   {"event":"nuke","op":"called"|"spawned"|"impact","target":"Block3"}      (target: "" for none)
//   {"event":"bonus","op":"offer"|"shown","app":"BtJump"}
//   {"event":"app","name":"BtJump","op":"tapped","by":"player"}  (a tap that fired the ability)
//   {"event":"obstacle","name":"Block3","op":"passed","gap":0.42}  (the closest the runner came)
//   {"event":"finish"}  (the runner crossed the finish line)  {"event":"score","score":12}  (run over)
//   {"event":"pause","why":"focus"|"gap"}  {"event":"resume"}  (a run the player was away from)
#pragma once

#include <string_view>

namespace Orvane::GameTrace {

void App(std::string_view name, std::string_view op, std::string_view by);
void ObstacleDestroyed(std::string_view name, std::string_view by);
void Helper(std::string_view name, std::string_view op);
void Screen(std::string_view name, std::string_view op);
void ScreenStep(std::string_view name, std::string_view op, int value);
void Nuke(std::string_view op, std::string_view target);
void Bonus(std::string_view op, std::string_view app);
void ObstaclePassed(std::string_view name, float gap);
void Finish();
void Score(int score);
void Pause(std::string_view why);
void Resume();

}  // namespace Orvane::GameTrace
