#include "common/ExplorerTexts.h"

#include "Cp1251.h"
#include "SysUtils.h"

using rtl::W;

std::string TriadLegend(int built, int folded, int same) {
    return rtl::Format(W("Триад: %d / %d / %d. Фон: синий — свёрнута, красный — лишняя операция, "
                         "зелёный — изменён операнд, серый — новый номер; * — цель перехода."),
                       {built, folded, same});
}

std::string StaleNotice() {
    return W("Текст не компилируется: здесь последняя успешная компиляция, а не текущий текст.");
}

std::vector<std::string> LexemeTableHeader() { return {W("№ п/п"), W("Лексема"), W("Значение")}; }
