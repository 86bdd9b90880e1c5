#include "storage/key_functions.h"

namespace sorami {

// The Japanese names are key.ini's sections. The digits in "選レイヤ０" to "反レイヤ３", "回９０←",
// "コピー０" and "ペースト０" are full-width; the "5" of "回5←" and "回5→" is ASCII. Functions 46
// and 52 share S. The three draw-out triggers are taken from every program while Sorami runs, so
// they sit on Pause, which typing and paint programs leave alone.
const std::array<KeyFunctionDefaults, kKeyFunctionCount> kKeyFunctions = {{
    {{"描き出し", "Draw out"}, "#19", "0", "0"},              // 0  draw out: Pause
    {{"頂点表示", "Show vertices"}, "G", "0", "0"},           // 1
    {{"左右反転", "Flip horizontally"}, "H", "0", "0"},       // 2
    {{"軽量化", "Simplify"}, "K", "0", "0"},                  // 3
    {{"トリミング", "Trim"}, "T", "0", "0"},                  // 4
    {{"上下反転", "Flip vertically"}, "V", "0", "0"},         // 5
    {{"拡大", "Enlarge"}, "#107", "0", "0"},                  // 6  keypad +
    {{"縮小", "Shrink"}, "#109", "0", "0"},                   // 7  keypad -
    {{"横モード", "Landscape layout"}, "#33", "0", "0"},      // 8  Page Up
    {{"縦モード", "Portrait layout"}, "#34", "0", "0"},       // 9  Page Down
    {{"一手戻す", "Step back"}, "#8", "0", "0"},              // 10 Backspace
    {{"全消去", "Clear all"}, "#46", "0", "0"},               // 11 Delete
    {{"全移動↑", "Move all up"}, "#38", "0", "0"},            // 12 arrows
    {{"全移動↓", "Move all down"}, "#40", "0", "0"},          // 13
    {{"全移動←", "Move all left"}, "#37", "0", "0"},          // 14
    {{"全移動→", "Move all right"}, "#39", "0", "0"},         // 15
    {{"縦縮小", "Shrink vertically"}, "#38", "1", "0"},       // 16
    {{"縦拡大", "Enlarge vertically"}, "#40", "1", "0"},      // 17
    {{"横縮小", "Shrink horizontally"}, "#37", "1", "0"},     // 18
    {{"横拡大", "Enlarge horizontally"}, "#39", "1", "0"},    // 19
    {{"回5←", "Rotate left a step"}, "#38", "0", "1"},        // 20
    {{"回5→", "Rotate right a step"}, "#40", "0", "1"},       // 21
    {{"回９０←", "Rotate left 90°"}, "#37", "0", "1"},        // 22
    {{"回９０→", "Rotate right 90°"}, "#39", "0", "1"},       // 23
    {{"デバグ用", "Dump the points"}, "L", "1", "1"},         // 24 the point dump
    {{"荒く軽量化", "Simplify roughly"}, "K", "1", "1"},      // 25
    {{"原点左上", "Origin to the top left"}, "Q", "0", "0"},  // 26
    {{"一手進む", "Step forward"}, "#8", "1", "0"},           // 27
    {{"横モード移", "Move to landscape"}, "#33", "1", "0"},   // 28
    {{"縦モード移", "Move to portrait"}, "#34", "1", "0"},    // 29
    {{"塗り潰し", "Fill"}, "P", "0", "0"},                    // 30
    {{"薄塗り", "Thin fill"}, "P", "1", "0"},                 // 31
    {{"描出再開", "Resume draw-out"}, "#19", "1", "0"},       // 32 resume draw-out: Shift+Pause
    {{"選レイヤ０", "Select layer 1"}, "1", "0", "0"},        // 33
    {{"選レイヤ１", "Select layer 2"}, "2", "0", "0"},        // 34
    {{"選レイヤ２", "Select layer 3"}, "3", "0", "0"},        // 35
    {{"反レイヤ０", "Show or hide layer 1"}, "1", "1", "0"},  // 36
    {{"反レイヤ１", "Show or hide layer 2"}, "2", "1", "0"},  // 37
    {{"反レイヤ２", "Show or hide layer 3"}, "3", "1", "0"},  // 38
    {{"同座標描出", "Draw out at the same place"},
     "#19",
     "0",
     "1"},  // 39 draw out at the same position: Ctrl+Pause
    {{"選レイヤ３", "Select layer 4"}, "4", "0", "0"},               // 40
    {{"反レイヤ３", "Show or hide layer 4"}, "4", "1", "0"},         // 41
    {{"全レイヤ消", "Erase all layers"}, "#46", "1", "0"},           // 42
    {{"真戻し", "Undo"}, "#192", "0", "0"},                          // 43
    {{"原点変更", "Origin to the pointer"}, "Q", "1", "0"},          // 44
    {{"円", "Circle"}, "C", "0", "0"},                               // 45
    {{"縦線横線", "Vertical and horizontal lines"}, "S", "0", "0"},  // 46
    {{"箱", "Box"}, "R", "0", "0"},                                  // 47
    {{"コピー０", "Copy to 0"}, "C", "0", "1"},                      // 48
    {{"ペースト０", "Paste 0"}, "V", "0", "1"},                      // 49
    {{"通常線画", "Normal lines"}, "#13", "0", "0"},                 // 50 Enter
    {{"絵移動", "Move the picture"}, "#32", "0", "0"},               // 51 Space
    {{"したがき", "Underdrawing"}, "S", "0", "0"},                   // 52
}};

}  // namespace sorami
