<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>CollectionRound</name>
    <message>
        <source>Напишите имя: буквами или цифрами.</source>
        <translation>Write a name: in letters or digits.</translation>
    </message>
    <message>
        <source>Сбор образцов закончен.</source>
        <translation>The collection of samples is finished.</translation>
    </message>
</context>
<context>
    <name>CurveMeasure</name>
    <message>
        <source>Проверка до обучения не удалась: %1</source>
        <translation>The test before teaching failed: %1</translation>
    </message>
    <message>
        <source>Проверка на %1 не удалась: %2</source>
        <translation>The test on %1 failed: %2</translation>
    </message>
</context>
<context>
    <name>Lessons</name>
    <message>
        <source>Набор мал, но наименьший ли он, не доказано: прочитаны все наборы размером до %1 (ни один не даёт %2), а потом поиск остановлен.</source>
        <translation>The set is small, but not proved the least: every set of size up to %1 was read (none gives %2), and then the search was stopped.</translation>
    </message>
    <message>
        <source>Рисунок изменился: нажмите «Найти», чтобы искать для него.</source>
        <translation>The drawing changed: press “Find” to search for it.</translation>
    </message>
    <message>
        <source>Точки изменены: сеть теперь отвечает «%1». Ctrl+Z («Правка» → «Отменить») вернёт их все сразу.</source>
        <translation>Pixels changed: the network now answers “%1”. Ctrl+Z (“Edit” → “Undo”) brings them all back at once.</translation>
    </message>
    <message>
        <source>после изменения</source>
        <translation>after the change</translation>
    </message>
    <message>
        <source>точки для «%1»</source>
        <translation>pixels for “%1”</translation>
    </message>
    <message>
        <source>Рисунок изменился после поиска: нажмите «Найти» снова.</source>
        <translation>The drawing changed after the search: press “Find” again.</translation>
    </message>
    <message>
        <source>Применять нечего: сначала найдите точки.</source>
        <translation>Nothing to apply: find the pixels first.</translation>
    </message>
    <message>
        <source>что изменить</source>
        <translation>what to change</translation>
    </message>
    <message>
        <source>Рисунок изменился во время поиска: нажмите «Найти» снова.</source>
        <translation>The drawing changed during the search: press “Find” again.</translation>
    </message>
    <message>
        <source>Поиск не удался: %1</source>
        <translation>The search failed: %1</translation>
    </message>
    <message>
        <source>Ищу…</source>
        <translation>Searching…</translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>В окне нет точечного рисунка: менять нечего.</source>
        <translation>The window holds no bitmap: there is nothing to change.</translation>
    </message>
    <message>
        <source>Ищу… прочитано рисунков: %1.</source>
        <translation>Searching… glyphs read: %1.</translation>
    </message>
    <message>
        <source>Выберите букву и нажмите «Найти»: найдутся точки, после изменения которых сеть прочитает её. Поиск читает каждый изменённый рисунок заново.</source>
        <translation>Choose a letter and press “Find”: the pixels whose change makes the network read it are found. The search reads every changed drawing afresh.</translation>
    </message>
    <message>
        <source>Что изменить, чтобы стало</source>
        <translation>What to change to make it</translation>
    </message>
    <message>
        <source>Изменить эти точки в рисунке; Ctrl+Z вернёт их все сразу</source>
        <translation>Change these pixels in the drawing; Ctrl+Z brings them all back at once</translation>
    </message>
    <message>
        <source>Найти, какие точки рисунка изменить, чтобы сеть прочитала выбранную букву</source>
        <translation>Find which pixels of the drawing to change for the network to read the chosen letter</translation>
    </message>
    <message>
        <source>Применить</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Найти</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>Попробуйте букву, больше похожую на рисунок.</source>
        <translation>Try a letter more like the drawing.</translation>
    </message>
    <message>
        <source>Отведённая поиску работа кончилась. Попробуйте букву, больше похожую на рисунок.</source>
        <translation>The work allowed for the search ran out. Try a letter more like the drawing.</translation>
    </message>
    <message>
        <source>Небольшого набора точек, с которым сеть ответила бы %1, не нашлось: не подошёл ни один набор размером до %2, ни наборы больше, выращенные по точке.</source>
        <translation>No small set of pixels makes the network answer %1: no set of size up to %2 does, nor do the larger sets grown pixel by pixel.</translation>
    </message>
    <message>
        <source>Поиск остановлен, набор не найден.</source>
        <translation>The search was stopped; no set was found.</translation>
    </message>
    <message>
        <source>Набор мал, но наименьший ли он, не доказано: прочитаны все наборы размером до %1 (ни один не даёт %2), наборов больше не перебрать за отведённую работу.</source>
        <translation>The set is small, but not proved the least: every set of size up to %1 was read (none gives %2); larger sets are too many for the work allowed.</translation>
    </message>
    <message>
        <source>Меньше нельзя: прочитаны все наборы размером до %1, ни один не даёт %2.</source>
        <translation>No fewer will do: every set of size up to %1 was read, and none gives %2.</translation>
    </message>
    <message>
        <source>Меньше не бывает: хватает одной точки.</source>
        <translation>There is no fewer: one pixel is enough.</translation>
    </message>
    <message>
        <source>Чтобы сеть ответила %1 вместо %2, измените точек: %3 (закрасить %4, стереть %5). Они обведены на рисунке.</source>
        <translation>For the network to answer %1 instead of %2, change pixels: %3 (ink %4, erase %5). They are outlined on the picture.</translation>
    </message>
    <message>
        <source>Сеть и так отвечает %1: менять нечего.</source>
        <translation>The network already answers %1: there is nothing to change.</translation>
    </message>
    <message>
        <source>Прочитано рисунков: %1.</source>
        <translation>Glyphs read: %1.</translation>
    </message>
    <message>
        <source>ничего</source>
        <translation>nothing</translation>
    </message>
    <message>
        <source>нейрон %1 (не буква)</source>
        <translation>neuron %1 (no letter)</translation>
    </message>
    <message>
        <source>«%1»</source>
        <translation>“%1”</translation>
    </message>
    <message>
        <source>Какие точки изменить, ищется для сетей из одного слоя: у глубокой сети ответ от точки к точке точно не проследить.</source>
        <translation>Which pixels to change is found for single-layer networks: a deep network's answer cannot be followed exactly pixel by pixel.</translation>
    </message>
    <message>
        <source>например: выход Ш вырастет, остальные почти не сдвинутся</source>
        <translation>for example: Ш's output rises, the others hardly move</translation>
    </message>
    <message>
        <source>приближённый вклад (градиент × вход)</source>
        <translation>approximate contribution (gradient × input)</translation>
    </message>
    <message>
        <source>Почему эта буква? Только приближённо: как каждая точка сдвигает победителя против второго (градиент × вход). У одного слоя эта страница точна, у глубокой сети — нет.</source>
        <translation>Why this letter? Only approximately: how each pixel moves the winner against the second (gradient × input). For a single layer this page is exact, for the deep network it is not.</translation>
    </message>
    <message>
        <source>Счёт %1 до softmax: был %2, стал %3.</source>
        <translation>Score of %1 before softmax: was %2, now %3.</translation>
    </message>
    <message>
        <source>Наибольший сдвиг в слоях: свёртка 1 — %1, свёртка 2 — %2, скрытый слой — %3, последний слой — %4.</source>
        <translation>Greatest change per layer: convolution 1 — %1, convolution 2 — %2, hidden layer — %3, last layer — %4.</translation>
    </message>
    <message>
        <source>Сдвиг = −скорость × (выход − цель) × выход скрытого нейрона, с долей прошлых сдвигов (инерцией); изменились веса букв: %1.</source>
        <translation>Change = −rate × (output − target) × hidden neuron's output, with a share of earlier changes (momentum); letters whose weights changed: %1.</translation>
    </message>
    <message>
        <source>Карта — веса последнего слоя: строка — буква (сверху А, снизу Я), столбец — один из %1 нейронов скрытого слоя. Оранжевое — вес вырос, синее — уменьшился.</source>
        <translation>The map is the last layer's weights: a row per letter (А at the top, Я at the bottom), a column per one of the %1 hidden neurons. Orange — the weight grew, blue — it shrank.</translation>
    </message>
    <message>
        <source>сдвиг весов последнего слоя</source>
        <translation>change of the last layer's weights</translation>
    </message>
    <message>
        <source>На картах все 1024 веса нейрона, но все его входы — одна и та же его точка: каждый вес умножается на неё, и значит только сумма весов.</source>
        <translation>The maps show all 1024 weights of the neuron, but all its inputs are one and the same pixel, its own: each weight is multiplied by it, so only the sum of the weights counts.</translation>
    </message>
    <message>
        <source>Глубокая сеть: её ответ нельзя разложить по точкам точно, как у одного слоя; эта страница его не объясняет.</source>
        <translation>Deep network: its answer cannot be split over the pixels exactly as a single layer's can; this page does not explain it.</translation>
    </message>
    <message>
        <source>веса</source>
        <translation>weights</translation>
    </message>
    <message>
        <source>карты-33-букв</source>
        <translation>maps-33-letters</translation>
    </message>
    <message>
        <source>карта-%1</source>
        <translation>map-%1</translation>
    </message>
    <message>
        <source>Записаны файлы: %1</source>
        <translation>Written: %1</translation>
    </message>
    <message>
        <source>Записан файл %1</source>
        <translation>Written %1</translation>
    </message>
    <message>
        <source>Шаг отменён; отменить можно ещё шагов: %1.</source>
        <translation>Step undone; steps that can still be undone: %1.</translation>
    </message>
    <message>
        <source>x=%1, y=%2</source>
        <translation>x=%1, y=%2</translation>
    </message>
    <message>
        <source>нейрон %1, буква %2</source>
        <translation>neuron %1, letter %2</translation>
    </message>
    <message>
        <source>нейрон %1, не буква</source>
        <translation>neuron %1, no letter</translation>
    </message>
    <message>
        <source>%1 — %2: точка %3</source>
        <translation>%1 — %2: pixel %3</translation>
    </message>
    <message>
        <source>%1 пустая, вход 0 → выход %2.</source>
        <translation>%1 is white, input 0 → output %2.</translation>
    </message>
    <message>
        <source>%1 закрашена, сумма весов %2 → выход %3.</source>
        <translation>%1 is ink, sum of weights %2 → output %3.</translation>
    </message>
    <message>
        <source>вход сети</source>
        <translation>network input</translation>
    </message>
    <message>
        <source>%1: вес × вход</source>
        <translation>%1: weight × input</translation>
    </message>
    <message>
        <source>%1 − %2</source>
        <translation>%1 − %2</translation>
    </message>
    <message>
        <source>Ответ — %1: сумма вкладов %2 → выход %3.</source>
        <translation>Answer — %1: sum of contributions %2 → output %3.</translation>
    </message>
    <message>
        <source>Для сравнения — %1: сумма вкладов %2 → выход %3.</source>
        <translation>Compared with — %1: sum of contributions %2 → output %3.</translation>
    </message>
    <message>
        <source>Второй — %1: сумма вкладов %2 → выход %3.</source>
        <translation>Second — %1: sum of contributions %2 → output %3.</translation>
    </message>
    <message>
        <source>Разница %1 − %2: %3. Оранжевые точки голосуют за %1, синие — за %2.</source>
        <translation>Difference %1 − %2: %3. Orange pixels vote for %1, blue ones for %2.</translation>
    </message>
    <message>
        <source>Вклад точки = вес × вход; сумма вкладов всех 1024 точек и есть то, что нейрон буквы пропускает через сигмоиду.</source>
        <translation>A pixel's contribution = weight × input; the sum of all 1024 contributions is what the letter's neuron passes through the sigmoid.</translation>
    </message>
    <message>
        <source>рисунок</source>
        <translation>glyph</translation>
    </message>
    <message>
        <source>веса нейрона %1</source>
        <translation>weights of neuron %1</translation>
    </message>
    <message>
        <source>Ответ</source>
        <translation>Answer</translation>
    </message>
    <message>
        <source>Для сравнения</source>
        <translation>Compared with</translation>
    </message>
    <message>
        <source>Второй</source>
        <translation>Second</translation>
    </message>
    <message>
        <source>Ни один нейрон закрашенной точки не дал больше 50%, поэтому побеждает нейрон пустой точки, из равных — с меньшим номером.</source>
        <translation>No neuron of an ink pixel gave more than 50%, so a white pixel's neuron wins, the lowest number among equals.</translation>
    </message>
    <message>
        <source>Значений нет.</source>
        <translation>No values.</translation>
    </message>
    <message>
        <source>Сумма %1. </source>
        <translation>Sum %1. </translation>
    </message>
    <message>
        <source>Наибольшее %1 в точке %2, наименьшее %3 в точке %4. </source>
        <translation>Greatest %1 at pixel %2, least %3 at pixel %4. </translation>
    </message>
    <message>
        <source>Больше нуля %1, меньше нуля %2 из %3.</source>
        <translation>Above zero %1, below zero %2 of %3.</translation>
    </message>
    <message>
        <source>Почему почти любой рисунок получает один и тот же ответ: каждый нейрон этой сети видит только свою точку. У нейрона пустой точки выход всегда 50%, у нейрона закрашенной — сигмоида суммы его весов; рисунок целиком не видит никто. Побеждает закрашенная точка с самой большой суммой весов, если её выход больше 50%, а иначе первая пустая точка, какую бы букву ни нарисовали.</source>
        <translation>Why nearly every glyph gets the same answer: each neuron of this network sees only its own pixel. A white pixel's neuron always outputs 50%, an ink pixel's neuron the sigmoid of the sum of its weights; nobody sees the glyph as a whole. The ink pixel with the greatest sum of weights wins if its output is above 50%, otherwise the first white pixel, whatever letter was drawn.</translation>
    </message>
    <message>
        <source>Рисунок выучен один раз как «%1».</source>
        <translation>The glyph was taught once as “%1”.</translation>
    </message>
    <message>
        <source>Изменились веса букв: %1; усилены у %2, ослаблены у %3. Оранжевое — вес вырос, синее — уменьшился.</source>
        <translation>Letters whose weights changed: %1; strengthened %2, weakened %3. Orange: the weight grew; blue: it shrank.</translation>
    </message>
    <message>
        <source>Сдвиг веса = скорость × (цель − выход) × вход: там, где вход 0, вес не меняется.</source>
        <translation>Change of a weight = rate × (target − output) × input: where the input is 0, the weight stays.</translation>
    </message>
    <message>
        <source>сдвиг весов нейрона точки</source>
        <translation>change of the pixel's neuron</translation>
    </message>
    <message>
        <source>Изменились веса нейронов: %1. Каждый видит свою точку, и все его веса сдвигаются одинаково; на карте у точки — сдвиг её нейрона.</source>
        <translation>Neurons whose weights changed: %1. Each sees its own pixel, and all its weights move alike; the map shows at each pixel the change of its neuron.</translation>
    </message>
    <message>
        <source>Нейрон буквы %1 видит точку %2; шаг его изменил.</source>
        <translation>The neuron of letter %1 sees pixel %2; the step changed it.</translation>
    </message>
    <message>
        <source>Нейрон буквы %1 видит только точку %2, и шаг его не изменил: его точка пустая (вход 0) или выход уже равен цели.</source>
        <translation>The neuron of letter %1 sees only pixel %2, and the step did not change it: its pixel is white (input 0) or its output already equals the target.</translation>
    </message>
    <message>
        <source>Выход %1: был %2, стал %3.</source>
        <translation>Output of %1: was %2, now %3.</translation>
    </message>
    <message>
        <source>Сумма %1 до сигмоиды: была %2, стала %3.</source>
        <translation>Sum of %1 before the sigmoid: was %2, now %3.</translation>
    </message>
    <message>
        <source>Почему эта буква?</source>
        <translation>Why this letter?</translation>
    </message>
    <message>
        <source>Шаг обучения</source>
        <translation>Teaching step</translation>
    </message>
    <message>
        <source>Отменить шаг</source>
        <translation>Undo step</translation>
    </message>
    <message>
        <source>Почему?</source>
        <translation>Why?</translation>
    </message>
    <message>
        <source>Шаг</source>
        <translation>Step</translation>
    </message>
    <message>
        <source>Сети нет: создайте её кнопкой «Создать сеть» или загрузите из файла.</source>
        <translation>No network: create one with “Create network” or load one from a file.</translation>
    </message>
    <message>
        <source>В окне нет точечного рисунка: объяснять нечего.</source>
        <translation>The window holds no bitmap: nothing to explain.</translation>
    </message>
    <message>
        <source>Сеть не может прочитать этот рисунок: %1</source>
        <translation>The network cannot read this glyph: %1</translation>
    </message>
    <message>
        <source>Выходы сети не вычисляются: в весах есть не числа.</source>
        <translation>The network's outputs cannot be computed: some weights are not numbers.</translation>
    </message>
    <message>
        <source>Шаг обучения: в окне нет точечного рисунка.</source>
        <translation>Teaching step: the window holds no bitmap.</translation>
    </message>
    <message>
        <source>Отменять нечего: шага обучения не было.</source>
        <translation>Nothing to undo: no teaching step was taken.</translation>
    </message>
    <message>
        <source>Шаг отменён: веса снова те же, что были до него.</source>
        <translation>Step undone: the weights are again what they were before it.</translation>
    </message>
    <message>
        <source>Шкала: от %1 (синее) через 0 (белое) до %2 (оранжевое); %3.</source>
        <translation>Scale: from %1 (blue) through 0 (white) to %2 (orange); %3.</translation>
    </message>
    <message>
        <source>0 — %1</source>
        <translation>0 — %1</translation>
    </message>
    <message>
        <source> (сумма %1 → %2)</source>
        <translation> (sum %1 → %2)</translation>
    </message>
    <message>
        <source>выход до шага</source>
        <translation>output before the step</translation>
    </message>
    <message>
        <source>выход и сумма до шага</source>
        <translation>output and sum before the step</translation>
    </message>
    <message>
        <source>после шага</source>
        <translation>after the step</translation>
    </message>
    <message>
        <source>вторым ответом</source>
        <translation>the second answer</translation>
    </message>
    <message>
        <source>Сравнить ответ с:</source>
        <translation>Compare the answer with:</translation>
    </message>
    <message>
        <source>Почему эта буква? Счёт буквы — сумма по всем точкам: вес × вход. Карты показывают эти вклады.</source>
        <translation>Why this letter? A letter's score is the sum over all pixels of weight × input. The maps show these contributions.</translation>
    </message>
    <message>
        <source>Почему этот ответ? В этой сети каждый нейрон видит свою точку.</source>
        <translation>Why this answer? In this network each neuron sees its own pixel.</translation>
    </message>
    <message>
        <source>вклад (вес × вход)</source>
        <translation>contribution (weight × input)</translation>
    </message>
    <message>
        <source>вес</source>
        <translation>weight</translation>
    </message>
    <message>
        <source>Выучить рисунок один раз как букву из поля «Правильный ответ»</source>
        <translation>Teach the glyph once as the letter in “Right answer”</translation>
    </message>
    <message>
        <source>Нарисуйте букву, впишите её в поле «Правильный ответ» и нажмите «Шаг обучения»: здесь появится, как изменились веса.</source>
        <translation>Draw a letter, type it in “Right answer” and press “Teaching step”: how the weights changed appears here.</translation>
    </message>
    <message>
        <source>сдвиг веса; оранжевое — усилен, синее — ослаблен</source>
        <translation>change of weight; orange strengthened, blue weakened</translation>
    </message>
    <message>
        <source>0 (вес; синее — против, оранжевое — за)</source>
        <translation>0 (weight; blue against, orange for)</translation>
    </message>
    <message>
        <source>Не удалось записать файл %1: %2</source>
        <translation>Could not write the file %1: %2</translation>
    </message>
    <message>
        <source>Рисунки PNG (*.png)|*.png</source>
        <translation>PNG pictures (*.png)|*.png</translation>
    </message>
    <message>
        <source>Таблицы CSV (*.csv)|*.csv</source>
        <translation>CSV tables (*.csv)|*.csv</translation>
    </message>
    <message>
        <source>Карта буквы</source>
        <translation>Letter map</translation>
    </message>
    <message>
        <source>Буква:</source>
        <translation>Letter:</translation>
    </message>
    <message>
        <source>Экспорт</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Карта буквы в PNG…</source>
        <translation>A letter's map as PNG…</translation>
    </message>
    <message>
        <source>Все 33 карты на одном листе PNG…</source>
        <translation>All 33 maps on one PNG sheet…</translation>
    </message>
    <message>
        <source>Веса в таблицу CSV…</source>
        <translation>The weights as a CSV table…</translation>
    </message>
    <message>
        <source>Сохранить карты весов как рисунки или все веса как таблицу</source>
        <translation>Save the weight maps as pictures or every weight as a table</translation>
    </message>
</context>
<context>
    <name>MapExport</name>
    <message>
        <source>У глубокой сети нет карт букв: её веса ведут не от точек рисунка к буквам, а через слои. Сохраните их в таблицу CSV.</source>
        <translation>The deep network has no letter maps: its weights lead not from the drawing's pixels to the letters but through layers. Save them as a CSV table.</translation>
    </message>
    <message>
        <source>Сеть не создана.</source>
        <translation>No network has been created.</translation>
    </message>
</context>
<context>
    <name>NetworkMaps</name>
    <message>
        <source>вход сети</source>
        <translation>network input</translation>
    </message>
    <message>
        <source>сумма весов нейрона</source>
        <translation>the neuron's sum of weights</translation>
    </message>
    <message>
        <source>выходы нейронов</source>
        <translation>the neurons' outputs</translation>
    </message>
</context>
<context>
    <name>NetworkRecord</name>
    <message>
        <source>Сети нет</source>
        <translation>No network</translation>
    </message>
    <message>
        <source>не сохранена</source>
        <translation>not saved</translation>
    </message>
    <message>
        <source>, изменена</source>
        <translation>, changed</translation>
    </message>
    <message>
        <source>проходов после загрузки: %1</source>
        <translation>passes since loading: %1</translation>
    </message>
    <message>
        <source>проходов: %1</source>
        <translation>passes: %1</translation>
    </message>
    <message>
        <source>нейроны букв</source>
        <translation>letter neurons</translation>
    </message>
    <message>
        <source>нейрон на точку</source>
        <translation>a neuron per pixel</translation>
    </message>
    <message>
        <source>Сеть сохранена: %1 (%2).</source>
        <translation>Network saved: %1 (%2).</translation>
    </message>
    <message>
        <source>Сеть загружена: %1 (%2).</source>
        <translation>Network loaded: %1 (%2).</translation>
    </message>
</context>
<context>
    <name>Neuron</name>
    <message>
        <source>Ошибка при наказании сети.</source>
        <translation>Error while correcting the network.</translation>
    </message>
</context>
<context>
    <name>OwnSamples</name>
    <message>
        <source>файл «%1» не записать: %2.</source>
        <translation>the file “%1” cannot be written: %2.</translation>
    </message>
    <message>
        <source>файл «%1» не создать: %2.</source>
        <translation>the file “%1” cannot be made: %2.</translation>
    </message>
    <message>
        <source>папку «%1» не создать: нет права писать в «%2».</source>
        <translation>the folder “%1” cannot be made: no right to write in “%2”.</translation>
    </message>
    <message>
        <source>папку «%1» не создать: «%2» — файл, а не папка.</source>
        <translation>the folder “%1” cannot be made: “%2” is a file, not a folder.</translation>
    </message>
    <message>
        <source>свой образец</source>
        <translation>own sample</translation>
    </message>
    <message>
        <source>своих образца</source>
        <translation>own samples</translation>
    </message>
    <message>
        <source>своих образцов</source>
        <translation>own samples</translation>
    </message>
    <message>
        <source>Образец не сохранён: %1</source>
        <translation>The sample was not saved: %1</translation>
    </message>
    <message>
        <source>нужен рисунок 32×32 точки.</source>
        <translation>a glyph of 32×32 pixels is needed.</translation>
    </message>
    <message>
        <source>рисунок пуст.</source>
        <translation>the glyph is empty.</translation>
    </message>
    <message>
        <source>имя автора может содержать только буквы, цифры и дефисы.</source>
        <translation>the author's name may hold only letters, digits and dashes.</translation>
    </message>
    <message>
        <source>не задан правильный ответ.</source>
        <translation>no right answer is given.</translation>
    </message>
    <message>
        <source>правильный ответ должен начинаться с русской буквы.</source>
        <translation>the right answer must begin with a Russian letter.</translation>
    </message>
</context>
<context>
    <name>PixelNet</name>
    <message>
        <source>Сеть не создана.</source>
        <translation>No network has been created.</translation>
    </message>
    <message>
        <source>Размер сети = %1 байт.</source>
        <translation>Network size = %1 bytes.</translation>
    </message>
    <message>
        <source>Рисунок %1×%2 точек больше сети из %3 нейронов.</source>
        <translation>A %1×%2 picture is larger than a network of %3 neurons.</translation>
    </message>
    <message>
        <source>Не задан правильный ответ.</source>
        <translation>No right answer is given.</translation>
    </message>
</context>
<context>
    <name>PixelNetwork</name>
    <message>
        <source>Сеть не создана.</source>
        <translation>No network has been created.</translation>
    </message>
    <message>
        <source>Веса не подходят к сети.</source>
        <translation>The weights do not fit the network.</translation>
    </message>
</context>
<context>
    <name>Prepare</name>
    <message>
        <source>Рисунок пуст: нарисуйте букву.</source>
        <translation>The glyph is empty: draw a letter.</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Текущий прогон</source>
        <translation>The current run</translation>
    </message>
    <message>
        <source>буквы целиком</source>
        <translation>whole glyph</translation>
    </message>
    <message>
        <source>пиксели</source>
        <translation>pixels</translation>
    </message>
    <message>
        <source>%1 пр.</source>
        <translation>%1 passes</translation>
    </message>
    <message>
        <source>скорость %1</source>
        <translation>rate %1</translation>
    </message>
    <message>
        <source>зерно %1</source>
        <translation>seed %1</translation>
    </message>
    <message>
        <source>зерно случайное</source>
        <translation>random seed</translation>
    </message>
    <message>
        <source>%1 обр.</source>
        <translation>%1 samples</translation>
    </message>
    <message>
        <source>текущий прогон</source>
        <translation>current run</translation>
    </message>
    <message>
        <source>прогон без имени</source>
        <translation>unnamed run</translation>
    </message>
    <message>
        <source>Убрать</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Прогоны этого сеанса: галочка показывает прогон на графике.</source>
        <translation>This session's runs: a tick shows the run on the chart.</translation>
    </message>
    <message>
        <source>Убрать выбранный прежний прогон</source>
        <translation>Remove the earlier run selected</translation>
    </message>
    <message>
        <source>Прогоны:</source>
        <translation>Runs:</translation>
    </message>
    <message>
        <source>Текущий прогон: его линии — в цветах легенды</source>
        <translation>The current run: its lines have the legend's colours</translation>
    </message>
    <message>
        <source>прогон %1</source>
        <translation>run %1</translation>
    </message>
</context>
<context>
    <name>Robustness</name>
    <message>
        <source>Силы искажения — целые числа через пробел, например «0 5 10».</source>
        <translation>Strengths are whole numbers between spaces, such as "0 5 10".</translation>
    </message>
</context>
<context>
    <name>SampleLetterDialog</name>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Какая буква на рисунке?</source>
        <translation>Which letter does the glyph show?</translation>
    </message>
    <message>
        <source>Буква:</source>
        <translation>Letter:</translation>
    </message>
</context>
<context>
    <name>SaveNetworkQuestion</name>
    <message>
        <source>Сеть обучена и не сохранена. Сохранить её?</source>
        <translation>The network has been taught and not saved. Save it?</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Не сохранять</source>
        <translation>Don't save</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ScaleMenu</name>
    <message>
        <source>Масштаб %1 % будет применён при следующем запуске программы.</source>
        <translation>The %1 % scale applies from the program's next start.</translation>
    </message>
    <message>
        <source>Новый масштаб — со следующего запуска</source>
        <translation>A new scale applies from the next start</translation>
    </message>
    <message>
        <source>Масштаб %1 % — со следующего запуска</source>
        <translation>Scale %1 % from the next start</translation>
    </message>
    <message>
        <source>%1 % — окно не поместится на этом экране</source>
        <translation>%1 % — the window would not fit this screen</translation>
    </message>
</context>
<context>
    <name>TAboutForm</name>
    <message>
        <source>О программе Velmik OCR</source>
        <translation>About Velmik OCR</translation>
    </message>
    <message>
        <source>:/about_banner.bmp</source>
        <translation>:/about_banner.bmp</translation>
    </message>
    <message>
        <source>Программа Velmik OCR</source>
        <translation>Velmik OCR is a program</translation>
    </message>
    <message>
        <source>разработанна для демонстрации</source>
        <translation>made to demonstrate</translation>
    </message>
    <message>
        <source>принцыпов распознавания образов.</source>
        <translation>the principles of pattern recognition.</translation>
    </message>
    <message>
        <source>Команда Velmik</source>
        <translation>The Velmik team</translation>
    </message>
    <message>
        <source>© 2026 Velmik</source>
        <translation>© 2026 Velmik</translation>
    </message>
    <message>
        <source>Группа Velmik OCR</source>
        <translation>Velmik OCR group</translation>
    </message>
    <message>
        <source>velmik@example.org</source>
        <translation>velmik@example.org</translation>
    </message>
    <message>
        <source>Разработчики:</source>
        <translation>Developers:</translation>
    </message>
    <message>
        <source>Программа используется</source>
        <translation>The program is used</translation>
    </message>
    <message>
        <source>вместе с презентацией</source>
        <translation>with a presentation</translation>
    </message>
    <message>
        <source>и обсалютна бесплатна.</source>
        <translation>and is completely free.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Вопросы и предложения по программе Velmik OCR</source>
        <translation>Questions and suggestions about Velmik OCR</translation>
    </message>
</context>
<context>
    <name>TCollectionRoundWindow</name>
    <message>
        <source>Дальше</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>Пропустить</source>
        <translation>Skip</translation>
    </message>
    <message>
        <source>Назад</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Закончить</source>
        <translation>Finish</translation>
    </message>
    <message>
        <source>Сбор образцов: %1</source>
        <translation>Collecting samples: %1</translation>
    </message>
    <message>
        <source>Рисунок пуст, ничего не сохранено: нарисуйте букву %1.</source>
        <translation>The drawing is empty, nothing saved: draw the letter %1.</translation>
    </message>
    <message>
        <source>Сохранено: %1</source>
        <translation>Saved: %1</translation>
    </message>
    <message>
        <source>Последний образец удалён.</source>
        <translation>The last sample was deleted.</translation>
    </message>
    <message>
        <source>Сбор закончен</source>
        <translation>Collection finished</translation>
    </message>
    <message>
        <source>%1 из %2</source>
        <translation>%1 of %2</translation>
    </message>
    <message>
        <source>Ничего не сохранено.</source>
        <translation>Nothing saved.</translation>
    </message>
    <message>
        <source>Сохранено: %1 в папке
%2</source>
        <translation>Saved: %1 in the folder
%2</translation>
    </message>
    <message>
        <source>образец</source>
        <translation>sample</translation>
    </message>
    <message>
        <source>образца</source>
        <translation>samples</translation>
    </message>
    <message>
        <source>образцов</source>
        <translation>samples</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Нарисуйте букву %1</source>
        <translation>Draw the letter %1</translation>
    </message>
</context>
<context>
    <name>TConfusionView</name>
    <message>
        <source>строки — правильная буква, столбцы — ответ сети; щёлкните клетку</source>
        <translation>rows: the right letter, columns: the network's answer; click a cell</translation>
    </message>
    <message>
        <source>Таблица ответов сети</source>
        <translation>Table of the network's answers</translation>
    </message>
    <message>
        <source>Проверка на папке</source>
        <translation>Test on a folder</translation>
    </message>
    <message>
        <source>Щёлкните клетку, чтобы увидеть её образцы; двойной щелчок по файлу откроет его.</source>
        <translation>Click a cell to see its samples; double-click a file to open it.</translation>
    </message>
    <message>
        <source>Папка %1: верно %2 из %3, %4.%5</source>
        <translation>Folder %1: %2 of %3 right, %4.%5</translation>
    </message>
    <message>
        <source> Чаще всего путает: </source>
        <translation> Confused most often: </translation>
    </message>
    <message>
        <source>Это проверка прежней сети. </source>
        <translation>This is a test of the previous network. </translation>
    </message>
    <message>
        <source>Правильная буква %1, ответ %2: %3.</source>
        <translation>Right letter %1, answer %2: %3.</translation>
    </message>
    <message>
        <source>файл</source>
        <translation>file</translation>
    </message>
    <message>
        <source>файла</source>
        <translation>files</translation>
    </message>
    <message>
        <source>файлов</source>
        <translation>files</translation>
    </message>
</context>
<context>
    <name>TGlyphHistory</name>
    <message>
        <source>Отменить</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Повторить</source>
        <translation>Redo</translation>
    </message>
</context>
<context>
    <name>TLearningCurvesView</name>
    <message>
        <source>ошибка: среднее (U − A)²
в проходе: верно до обучения образцу
  из образцов, пройденных к точке (из);
  0,1…0,9 — части первого прохода,
  0 — до начала обучения
прежние прогоны: сплошная — ошибка,
  штрихи — в проходе, точки — проверка

проход  ошибка  в проходе      из  проверка
</source>
        <translation>error: mean of (U − A)²
this pass: right before being taught,
  of the samples taught up to it (of);
  0.1…0.9 are parts of the first pass,
  0 is before teaching starts
earlier runs: solid is the error,
  dashes the pass, dots the test

  pass   error  this pass      of      test
</translation>
    </message>
    <message>
        <source>из %1</source>
        <translation>of %1</translation>
    </message>
    <message>
        <source>верно в первом проходе, из пройденных</source>
        <translation>right in the first pass, of those taught</translation>
    </message>
    <message>
        <source>━━ ошибка (шкала справа)   ╌╌ верно в проходе   ┈┈ верно на проверке (шкала слева, %)
○ первый проход: верно из образцов, пройденных к этой точке (из N)</source>
        <translation>━━ error (scale on the right)   ╌╌ right in the pass   ┈┈ right in the test (scale on the left, %)
○ first pass: right of the samples taught up to that point (of N)</translation>
    </message>
    <message>
        <source>к следующему обучению, например: к 5-му проходу верно больше 90 %</source>
        <translation>for the next run, for example: above 90 % right by pass 5</translation>
    </message>
    <message>
        <source>кривые-обучения</source>
        <translation>learning-curves</translation>
    </message>
    <message>
        <source>Показать всю шкалу: верно от 0 до 100 %, ошибку от 0 до 1</source>
        <translation>Show the whole scale: right from 0 to 100 %, the error from 0 to 1</translation>
    </message>
    <message>
        <source>верно, %</source>
        <translation>right, %</translation>
    </message>
    <message>
        <source>Шкала 0–100 %</source>
        <translation>Scale 0–100 %</translation>
    </message>
    <message>
        <source>━━ ошибка (шкала справа)   ╌╌ верно в проходе   ┈┈ верно на проверке (шкала слева, %)</source>
        <translation>━━ error (scale on the right)   ╌╌ right in the pass   ┈┈ right in the test (scale on the left, %)</translation>
    </message>
    <message>
        <source>Экспорт…</source>
        <translation>Export…</translation>
    </message>
    <message>
        <source>ошибка</source>
        <translation>error</translation>
    </message>
    <message>
        <source>верно в проходе</source>
        <translation>right in the pass</translation>
    </message>
    <message>
        <source>верно на проверке</source>
        <translation>right in the test</translation>
    </message>
    <message>
        <source>Обучение по проходам</source>
        <translation>Learning pass by pass</translation>
    </message>
    <message>
        <source>проход</source>
        <translation>pass</translation>
    </message>
    <message>
        <source>Кривые появятся во время обучения.</source>
        <translation>The curves appear while the network is taught.</translation>
    </message>
    <message>
        <source>Экспорт кривых обучения</source>
        <translation>Export the learning curves</translation>
    </message>
    <message>
        <source>Таблица CSV и рисунок PNG (*.csv)</source>
        <translation>CSV table and PNG picture (*.csv)</translation>
    </message>
    <message>
        <source>ошибка: среднее (U − A)²
верно в проходе: до обучения;
  в проходе 0 — до начала обучения
прежние прогоны: сплошная — ошибка,
  штрихи — в проходе, точки — проверка

проход  ошибка  в проходе  проверка
</source>
        <translation>error: mean of (U − A)²
right in the pass: before teaching;
  at pass 0 before teaching starts
earlier runs: solid is the error,
  dashes the pass, dots the test

  pass   error  this pass      test
</translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>Сохранить рисунок как образец…</source>
        <translation>Save the glyph as a sample…</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Открыть как есть</source>
        <translation>Open as it is</translation>
    </message>
    <message>
        <source>Вписать в 32×32</source>
        <translation>Fit into 32×32</translation>
    </message>
    <message>
        <source>Рисунок %1×%2 точек, а не 32×32. Вписать его букву в рисунок?</source>
        <translation>The picture is %1×%2 pixels, not 32×32. Fit its letter into the glyph?</translation>
    </message>
    <message>
        <source>Предложен ответ сети: проверьте его.</source>
        <translation>The network's answer is offered: check it.</translation>
    </message>
    <message>
        <source>Этот ответ дала прежняя сеть. Нажмите «Распознать».</source>
        <translation>An earlier network gave this answer. Press “Recognise”.</translation>
    </message>
    <message>
        <source>Этот ответ — для прежнего рисунка. Нажмите «Распознать».</source>
        <translation>This answer is for an earlier glyph. Press “Recognise”.</translation>
    </message>
    <message>
        <source>Масштаб %1 % не помещается на этом экране: окно показано в масштабе %2 %.</source>
        <translation>The %1 % scale does not fit this screen: the window is shown at %2 %.</translation>
    </message>
    <message>
        <source>Картинки (*.bmp *.png *.jpg *.jpeg)|*.bmp *.png *.jpg *.jpeg|</source>
        <translation>Pictures (*.bmp *.png *.jpg *.jpeg)|*.bmp *.png *.jpg *.jpeg|</translation>
    </message>
    <message>
        <source>Velmik OCR</source>
        <translation>Velmik OCR</translation>
    </message>
    <message>
        <source>:/banner.bmp</source>
        <translation>:/banner_en.bmp</translation>
    </message>
    <message>
        <source>Распознование</source>
        <translation>Recognition</translation>
    </message>
    <message>
        <source>Образ</source>
        <translation>Glyph</translation>
    </message>
    <message>
        <source>QGroupBox { border: 1px solid #b8b8b8; border-radius: 3px; margin-top: 6px; } QGroupBox::title { subcontrol-origin: margin; left: 7px; top: 0px; padding: 0px 2px; }</source>
        <translation>QGroupBox { border: 1px solid #b8b8b8; border-radius: 3px; margin-top: 6px; } QGroupBox::title { subcontrol-origin: margin; left: 7px; top: 0px; padding: 0px 2px; }</translation>
    </message>
    <message>
        <source>Результат:</source>
        <translation>Result:</translation>
    </message>
    <message>
        <source>Правильный ответ:</source>
        <translation>Right answer:</translation>
    </message>
    <message>
        <source>Увеличенное изображение:</source>
        <translation>Magnified glyph:</translation>
    </message>
    <message>
        <source>Открыть</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>:/glyph.bmp</source>
        <translation>:/glyph.bmp</translation>
    </message>
    <message>
        <source>Распознать</source>
        <translation>Recognise</translation>
    </message>
    <message>
        <source>:/recognize.bmp</source>
        <translation>:/recognize.bmp</translation>
    </message>
    <message>
        <source>А</source>
        <translation>А</translation>
    </message>
    <message>
        <source>Действия</source>
        <translation>Actions</translation>
    </message>
    <message>
        <source>Размер сети = 0 байт.</source>
        <translation>Network size = 0 bytes.</translation>
    </message>
    <message>
        <source>Прогресс обучения:</source>
        <translation>Teaching progress:</translation>
    </message>
    <message>
        <source>Обучить раз:</source>
        <translation>Passes:</translation>
    </message>
    <message>
        <source>Создать сеть</source>
        <translation>Create network</translation>
    </message>
    <message>
        <source>Сохранить сеть</source>
        <translation>Save network</translation>
    </message>
    <message>
        <source>Загрузить сеть</source>
        <translation>Load network</translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>:/stop.bmp</source>
        <translation>:/stop.bmp</translation>
    </message>
    <message>
        <source>Обучение выборкой</source>
        <translation>Teach the samples</translation>
    </message>
    <message>
        <source>:/teach.bmp</source>
        <translation>:/teach.bmp</translation>
    </message>
    <message>
        <source>20</source>
        <translation>20</translation>
    </message>
    <message>
        <source>Пусто</source>
        <translation>Empty</translation>
    </message>
    <message>
        <source>:/ball_blue.bmp</source>
        <translation>:/ball_blue.bmp</translation>
    </message>
    <message>
        <source>:/ball_green.bmp</source>
        <translation>:/ball_green.bmp</translation>
    </message>
    <message>
        <source>Теория</source>
        <translation>Theory</translation>
    </message>
    <message>
        <source>:/theory.jpg</source>
        <translation>:/theory.jpg</translation>
    </message>
    <message>
        <source>Файл</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Толщина пера</source>
        <translation>Pen width</translation>
    </message>
    <message>
        <source>Помощь</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Сеть</source>
        <translation>Network</translation>
    </message>
    <message>
        <source>Вид</source>
        <translation>View</translation>
    </message>
    <message>
        <source>Масштаб</source>
        <translation>Scale</translation>
    </message>
    <message>
        <source>Новый рисунок</source>
        <translation>New drawing</translation>
    </message>
    <message>
        <source>Ctrl+N</source>
        <translation>Ctrl+N</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Ctrl+Q</source>
        <translation>Ctrl+Q</translation>
    </message>
    <message>
        <source>Открыть рисунок…</source>
        <translation>Open picture…</translation>
    </message>
    <message>
        <source>Ctrl+O</source>
        <translation>Ctrl+O</translation>
    </message>
    <message>
        <source>Ctrl+R</source>
        <translation>Ctrl+R</translation>
    </message>
    <message>
        <source>Ctrl+T</source>
        <translation>Ctrl+T</translation>
    </message>
    <message>
        <source>Esc</source>
        <translation>Esc</translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <translation>Ctrl+S</translation>
    </message>
    <message>
        <source>Загрузить сеть…</source>
        <translation>Load network…</translation>
    </message>
    <message>
        <source>Ctrl+L</source>
        <translation>Ctrl+L</translation>
    </message>
    <message>
        <source>Руководство</source>
        <translation>Guide</translation>
    </message>
    <message>
        <source>F1</source>
        <translation>F1</translation>
    </message>
    <message>
        <source>О Программе...</source>
        <translation>About...</translation>
    </message>
    <message>
        <source>Сохранить рисунок как образец</source>
        <translation>Save the glyph as a sample</translation>
    </message>
    <message>
        <source>1 точка</source>
        <translation>1 pixel</translation>
    </message>
    <message>
        <source>2 точки</source>
        <translation>2 pixels</translation>
    </message>
    <message>
        <source>3 точки</source>
        <translation>3 pixels</translation>
    </message>
    <message>
        <source>Распознавать при рисовании</source>
        <translation>Recognise while drawing</translation>
    </message>
    <message>
        <source>Нейрон видит свою точку</source>
        <translation>A neuron sees its own pixel</translation>
    </message>
    <message>
        <source>Нейроны букв видят весь рисунок</source>
        <translation>Letter neurons see the whole glyph</translation>
    </message>
    <message>
        <source>Вариаций каждого образца…</source>
        <translation>Variations of each sample…</translation>
    </message>
    <message>
        <source>Папка для проверки…</source>
        <translation>Test folder…</translation>
    </message>
    <message>
        <source>Проверить на папке…</source>
        <translation>Test on a folder…</translation>
    </message>
    <message>
        <source>Что видит сеть</source>
        <translation>What the network sees</translation>
    </message>
    <message>
        <source>100 %</source>
        <translation>100 %</translation>
    </message>
    <message>
        <source>125 %</source>
        <translation>125 %</translation>
    </message>
    <message>
        <source>150 %</source>
        <translation>150 %</translation>
    </message>
    <message>
        <source>200 %</source>
        <translation>200 %</translation>
    </message>
    <message>
        <source>Новый масштаб — со следующего запуска</source>
        <translation>A new scale applies from the next start</translation>
    </message>
    <message>
        <source>Точечные рисунки (*.bmp)|*.bmp|Нейронные сети (*.net)|*.net|Все файлы (*.*)|*.*</source>
        <translation>Bitmaps (*.bmp)|*.bmp|Neural networks (*.net)|*.net|All files (*.*)|*.*</translation>
    </message>
    <message>
        <source>Нейронные сети (*.net)|*.net|Все файлы (*.*)|*.*</source>
        <translation>Neural networks (*.net)|*.net|All files (*.*)|*.*</translation>
    </message>
    <message>
        <source>Вариаций каждого образца при обучении:</source>
        <translation>Variations of each sample when teaching:</translation>
    </message>
    <message>
        <source>Правка</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>точку</source>
        <translation>press</translation>
    </message>
    <message>
        <source>новый рисунок</source>
        <translation>new drawing</translation>
    </message>
    <message>
        <source>открытие рисунка</source>
        <translation>open picture</translation>
    </message>
    <message>
        <source>образец</source>
        <translation>sample shown</translation>
    </message>
    <message>
        <source>штрих</source>
        <translation>stroke</translation>
    </message>
    <message>
        <source>Образец сохранён: %1</source>
        <translation>Sample saved: %1</translation>
    </message>
    <message>
        <source>замену рисунка</source>
        <translation>picture replaced</translation>
    </message>
    <message>
        <source>Рисунок 32×32 точки</source>
        <translation>Glyph of 32×32 pixels</translation>
    </message>
    <message>
        <source>Буква, которую распознаёт сеть. Левая кнопка ставит точку, правая стирает.</source>
        <translation>The letter the network recognises. The left button sets a pixel, the right one erases it.</translation>
    </message>
    <message>
        <source>Увеличенное изображение</source>
        <translation>Magnified glyph</translation>
    </message>
    <message>
        <source>Рисунок, увеличенный в девять раз: ведите мышью с левой кнопкой, чтобы рисовать, с правой — чтобы стирать.</source>
        <translation>The glyph magnified nine times: drag with the left button to draw, with the right one to erase.</translation>
    </message>
    <message>
        <source>Результат</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>Правильный ответ</source>
        <translation>Right answer</translation>
    </message>
    <message>
        <source>Обучить раз</source>
        <translation>Passes</translation>
    </message>
    <message>
        <source>Прогресс обучения</source>
        <translation>Teaching progress</translation>
    </message>
    <message>
        <source>Настройки обучения…</source>
        <translation>Teaching settings…</translation>
    </message>
    <message>
        <source>Собрать образцы…</source>
        <translation>Collect samples…</translation>
    </message>
    <message>
        <source>Шаг обучения отменён: веса те же, что до него.</source>
        <translation>Teaching step undone: the weights are what they were before it.</translation>
    </message>
    <message>
        <source>Шаг обучения: рисунок выучен как «%1».</source>
        <translation>Teaching step: the glyph was taught as “%1”.</translation>
    </message>
</context>
<context>
    <name>TNetworkView</name>
    <message>
        <source>Выходы (softmax); полоса — счёт буквы до softmax</source>
        <translation>Outputs (softmax); the bar is the letter's score before softmax</translation>
    </message>
    <message>
        <source>Отрыв от второй по счёту: %1</source>
        <translation>Lead over the second by score: %1</translation>
    </message>
    <message>
        <source> (счёт %1)</source>
        <translation> (score %1)</translation>
    </message>
    <message>
        <source>веса: %1</source>
        <translation>weights: %1</translation>
    </message>
    <message>
        <source>Отпечаток весов: %1 · %2</source>
        <translation>Weights' print: %1 · %2</translation>
    </message>
    <message>
        <source>Отпечаток всех весов сети: распознавание его не меняет, обучение и шаг меняют.</source>
        <translation>A print of all the network's weights: recognising never changes it, teaching and a step do.</translation>
    </message>
    <message>
        <source>Отпечаток весов: %1 · %2</source>
        <translation>Weights' print: %1 · %2</translation>
    </message>
    <message>
        <source>Отпечаток всех весов сети: распознавание его не меняет, обучение и шаг меняют.</source>
        <translation>A print of all the network's weights: recognising never changes it, teaching and a step do.</translation>
    </message>
    <message>
        <source>%1: фильтры первого слоя и что видит каждый слой в рисунке; ответ — буква с наибольшим выходом.</source>
        <translation>%1: the first layer's filters and what each layer sees in the drawing; the answer is the letter with the greatest output.</translation>
    </message>
    <message>
        <source>%1: её слои здесь не показаны, только 33 выхода; ответ — буква с наибольшим выходом.</source>
        <translation>%1: its layers are not shown here, only the 33 outputs; the answer is the letter with the largest output.</translation>
    </message>
    <message>
        <source>%1: веса каждой буквы (оранжевое — за, синее — против).</source>
        <translation>%1: the weights of each letter (orange for, blue against).</translation>
    </message>
    <message>
        <source>%1: точка n — нейрон n; ответ — нейрон с наибольшим выходом.</source>
        <translation>%1: pixel n is neuron n; the answer is the neuron with the largest output.</translation>
    </message>
    <message>
        <source>Сети нет: создайте её кнопкой «Создать сеть» или загрузите из файла.</source>
        <translation>No network: create one with "Create network" or load one from a file.</translation>
    </message>
    <message>
        <source>сумма весов</source>
        <translation>sum of weights</translation>
    </message>
    <message>
        <source>вес; своя шкала</source>
        <translation>weight; each letter's own scale</translation>
    </message>
    <message>
        <source>вес; общая шкала</source>
        <translation>weight; one scale for all</translation>
    </message>
    <message>
        <source>−макс.</source>
        <translation>−max.</translation>
    </message>
    <message>
        <source>+макс.</source>
        <translation>+max.</translation>
    </message>
    <message>
        <source> (сумма %1)</source>
        <translation> (sum %1)</translation>
    </message>
    <message>
        <source>Отрыв от второй: %1 п. п.</source>
        <translation>Lead over the second: %1 points</translation>
    </message>
    <message>
        <source>Отрыв от второй по сумме: %1</source>
        <translation>Lead over the second by sum: %1</translation>
    </message>
    <message>
        <source>Выходы нейронов букв</source>
        <translation>Outputs of the letter neurons</translation>
    </message>
    <message>
        <source>Выходы нейронов букв; полоса — сумма до сигмоиды</source>
        <translation>Outputs of the letter neurons; the bar is the sum before the sigmoid</translation>
    </message>
    <message>
        <source>нет ответа</source>
        <translation>no answer</translation>
    </message>
    <message>
        <source>Своя шкала у каждой буквы</source>
        <translation>Each letter on its own scale</translation>
    </message>
    <message>
        <source>Что видит сеть</source>
        <translation>What the network sees</translation>
    </message>
    <message>
        <source>Веса</source>
        <translation>Weights</translation>
    </message>
    <message>
        <source>Выходы</source>
        <translation>Outputs</translation>
    </message>
    <message>
        <source>Обучение</source>
        <translation>Learning</translation>
    </message>
    <message>
        <source>Сети нет.</source>
        <translation>No network.</translation>
    </message>
    <message>
        <source>Нейроны букв видят весь рисунок: веса каждой буквы (оранжевое — за, синее — против).</source>
        <translation>Letter neurons see the whole glyph: the weights of each letter (orange for, blue against).</translation>
    </message>
    <message>
        <source>Нейрон видит свою точку: точка n — нейрон n; ответ — нейрон с наибольшим выходом.</source>
        <translation>A neuron sees its own pixel: pixel n is neuron n; the answer is the neuron with the largest output.</translation>
    </message>
    <message>
        <source>Карты весов</source>
        <translation>Weight maps</translation>
    </message>
    <message>
        <source>%1: от %2 до %3</source>
        <translation>%1: from %2 to %3</translation>
    </message>
</context>
<context>
    <name>TRobustnessWindow</name>
    <message>
        <source>№%1 — прогноз класса: «%2»</source>
        <translation>#%1 — class's guess: “%2”</translation>
    </message>
    <message>
        <source>например: ниже половины при шуме 15 %</source>
        <translation>for example: below half at 15 % noise</translation>
    </message>
    <message>
        <source>Доля прочитанных верно: %1</source>
        <translation>Share read right: %1</translation>
    </message>
    <message>
        <source>папке проверки</source>
        <translation>the test folder</translation>
    </message>
    <message>
        <source>по точкам</source>
        <translation>pixel network</translation>
    </message>
    <message>
        <source>по рисунку</source>
        <translation>whole-glyph network</translation>
    </message>
    <message>
        <source>шум</source>
        <translation>noise</translation>
    </message>
    <message>
        <source>сдвиг</source>
        <translation>shift</translation>
    </message>
    <message>
        <source>поворот</source>
        <translation>rotation</translation>
    </message>
    <message>
        <source>толщина пера</source>
        <translation>pen width</translation>
    </message>
    <message>
        <source>% точек заменено</source>
        <translation>% of the pixels flipped</translation>
    </message>
    <message>
        <source>точек сдвига</source>
        <translation>pixels moved</translation>
    </message>
    <message>
        <source>градусов поворота</source>
        <translation>degrees turned</translation>
    </message>
    <message>
        <source>точек тоньше (−) или толще (+)</source>
        <translation>pixels thinner (−) or thicker (+)</translation>
    </message>
    <message>
        <source>Испытать</source>
        <translation>Try</translation>
    </message>
    <message>
        <source>Остановить</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Убрать линии</source>
        <translation>Remove lines</translation>
    </message>
    <message>
        <source>Испытание на искажениях</source>
        <translation>Robustness test</translation>
    </message>
    <message>
        <source>Доля прочитанных верно</source>
        <translation>Share read right</translation>
    </message>
    <message>
        <source>верно, %</source>
        <translation>right, %</translation>
    </message>
    <message>
        <source>Образцы:</source>
        <translation>Samples:</translation>
    </message>
    <message>
        <source>Искажение:</source>
        <translation>Distortion:</translation>
    </message>
    <message>
        <source>Силы:</source>
        <translation>Strengths:</translation>
    </message>
    <message>
        <source>Зерно:</source>
        <translation>Seed:</translation>
    </message>
    <message>
        <source>папка проверки (не выбрана)</source>
        <translation>test folder (none chosen)</translation>
    </message>
    <message>
        <source>папка проверки: %1</source>
        <translation>test folder: %1</translation>
    </message>
    <message>
        <source>обучающие образцы</source>
        <translation>the taught samples</translation>
    </message>
    <message>
        <source>Папка проверки не выбрана: выберите её в меню «Сеть».</source>
        <translation>No test folder is chosen: choose one in the "Network" menu.</translation>
    </message>
    <message>
        <source>Не читается %1: %2</source>
        <translation>Cannot read %1: %2</translation>
    </message>
    <message>
        <source>Сеть не создана: создайте или загрузите её, затем испытайте.</source>
        <translation>There is no network: create or load one, then try it.</translation>
    </message>
    <message>
        <source>В «%1» нет образцов букв.</source>
        <translation>"%1" holds no letter samples.</translation>
    </message>
    <message>
        <source>№%1 %2, %3, зерно %4</source>
        <translation>#%1 %2, %3, seed %4</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Испытывается: %1 на %2</source>
        <translation>Trying: %1 on %2</translation>
    </message>
    <message>
        <source> (остановлено)</source>
        <translation> (stopped)</translation>
    </message>
    <message>
        <source>%1 на %2</source>
        <translation>%1 on %2</translation>
    </message>
    <message>
        <source>Не удалось: %1</source>
        <translation>Failed: %1</translation>
    </message>
    <message>
        <source>все</source>
        <translation>all</translation>
    </message>
    <message>
        <source>%1 из %2</source>
        <translation>%1 of %2</translation>
    </message>
</context>
<context>
    <name>TRoundStartDialog</name>
    <message>
        <source>вперемешку</source>
        <translation>shuffled</translation>
    </message>
    <message>
        <source>Собрать образцы</source>
        <translation>Collect samples</translation>
    </message>
    <message>
        <source>по алфавиту</source>
        <translation>in alphabetical order</translation>
    </message>
    <message>
        <source>Имя ученика:</source>
        <translation>Pupil's name:</translation>
    </message>
    <message>
        <source>Буквы:</source>
        <translation>Letters:</translation>
    </message>
    <message>
        <source>Начать</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TRunSettingsDialog</name>
    <message>
        <source>задать</source>
        <translation>set</translation>
    </message>
    <message>
        <source>Настройки обучения</source>
        <translation>Teaching settings</translation>
    </message>
    <message>
        <source> (обычная)</source>
        <translation> (default)</translation>
    </message>
    <message>
        <source>Зерно задаёт порядок образцов в проходах; без него берётся зерно 1.</source>
        <translation>The seed sets the order of the samples in the passes; without one, seed 1 is taken.</translation>
    </message>
    <message>
        <source>У сети точек скорость всегда 1/2. Зерно задаёт её начальные веса; без него они случайны.</source>
        <translation>The pixel network's rate is always 1/2. The seed sets its start weights; without one they are random.</translation>
    </message>
    <message>
        <source>Зерно:</source>
        <translation>Seed:</translation>
    </message>
    <message>
        <source>Скорость обучения:</source>
        <translation>Learning rate:</translation>
    </message>
</context>
<context>
    <name>TSamplesWindow</name>
    <message>
        <source>папка: образцы в ней не берутся</source>
        <translation>a folder: samples in it are not taught</translation>
    </message>
    <message>
        <source>в имени нет «bmp»</source>
        <translation>no "bmp" in its name</translation>
    </message>
    <message>
        <source>имя не начинается с буквы</source>
        <translation>the name does not begin with a letter</translation>
    </message>
    <message>
        <source>не читается: %1</source>
        <translation>cannot be read: %1</translation>
    </message>
    <message>
        <source>размер %1 точек, а нужен 32×32</source>
        <translation>%1 pixels, not 32×32</translation>
    </message>
    <message>
        <source>пустой рисунок</source>
        <translation>no ink</translation>
    </message>
    <message>
        <source>Файл</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Буква</source>
        <translation>Letter</translation>
    </message>
    <message>
        <source>Ответ</source>
        <translation>Answer</translation>
    </message>
    <message>
        <source>Выход своей</source>
        <translation>Own output</translation>
    </message>
    <message>
        <source>Перевес над другой</source>
        <translation>Lead over another</translation>
    </message>
    <message>
        <source>Почему не взят</source>
        <translation>Why not taught</translation>
    </message>
    <message>
        <source>Образцы</source>
        <translation>Samples</translation>
    </message>
    <message>
        <source>Хуже всего</source>
        <translation>Worst read</translation>
    </message>
    <message>
        <source>Повторы</source>
        <translation>Duplicates</translation>
    </message>
    <message>
        <source>Не взяты</source>
        <translation>Not taught</translation>
    </message>
    <message>
        <source>Обновить</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>Папки обучения: %1</source>
        <translation>Taught folders: %1</translation>
    </message>
    <message>
        <source>Хуже всего (нет сети)</source>
        <translation>Worst read (no network)</translation>
    </message>
    <message>
        <source>Хуже всего (читается…)</source>
        <translation>Worst read (reading…)</translation>
    </message>
    <message>
        <source>Образцов: %1; букв, где их мало: %2; повторов: %3; не взято файлов: %4.</source>
        <translation>Samples: %1; letters with few: %2; duplicates: %3; files not taught: %4.</translation>
    </message>
    <message>
        <source>Одинаковые точки: %1</source>
        <translation>The same pixels: %1</translation>
    </message>
    <message>
        <source>файл</source>
        <translation>file</translation>
    </message>
    <message>
        <source>файла</source>
        <translation>files</translation>
    </message>
    <message>
        <source>файлов</source>
        <translation>files</translation>
    </message>
    <message>
        <source>Повторы (%1)</source>
        <translation>Duplicates (%1)</translation>
    </message>
    <message>
        <source>Не взяты (%1)</source>
        <translation>Not taught (%1)</translation>
    </message>
    <message>
        <source>Хуже всего (%1)</source>
        <translation>Worst read (%1)</translation>
    </message>
</context>
<context>
    <name>TViewsController</name>
    <message>
        <source>Скрытый слой</source>
        <translation>Hidden layer</translation>
    </message>
    <message>
        <source>Проверить по ученикам…</source>
        <translation>Check by pupil…</translation>
    </message>
    <message>
        <source>Проверить на папке (и проверять на ней после каждого прохода)</source>
        <translation>Test on a folder (and test on it after every pass)</translation>
    </message>
    <message>
        <source>Испытание на искажениях…</source>
        <translation>Robustness test…</translation>
    </message>
    <message>
        <source>Образцы…</source>
        <translation>Samples…</translation>
    </message>
    <message>
        <source>Папка для проверки после каждого прохода</source>
        <translation>Folder to test after each pass</translation>
    </message>
    <message>
        <source>Проверить на папке</source>
        <translation>Test on a folder</translation>
    </message>
</context>
<context>
    <name>TeachingStatus</name>
    <message>
        <source> · верно в последнем проходе %1 из %2</source>
        <translation> · right in the last pass %1 of %2</translation>
    </message>
    <message>
        <source> · верно в прошлом проходе %1 из %2</source>
        <translation> · right in the previous pass %1 of %2</translation>
    </message>
    <message>
        <source>Проход %1 из %2 · образцов в этом проходе %3, всего %4</source>
        <translation>Pass %1 of %2 · samples: %3 in this pass, %4 in all</translation>
    </message>
    <message>
        <source> · верно в прошлом проходе %1</source>
        <translation> · right in the previous pass %1</translation>
    </message>
    <message>
        <source>Обучение завершено · образцы не найдены</source>
        <translation>Teaching finished · no samples found</translation>
    </message>
    <message>
        <source>Обучение завершено</source>
        <translation>Teaching finished</translation>
    </message>
    <message>
        <source>Обучение остановлено на проходе %1</source>
        <translation>Teaching stopped at pass %1</translation>
    </message>
    <message>
        <source>Обучение прервано на проходе %1</source>
        <translation>Teaching interrupted at pass %1</translation>
    </message>
    <message>
        <source> · образцов всего %1 за %2 с</source>
        <translation> · %1 samples in all in %2 s</translation>
    </message>
    <message>
        <source> · верно в последнем проходе %1</source>
        <translation> · right in the last pass %1</translation>
    </message>
</context>
<context>
    <name>TeachingStep</name>
    <message>
        <source>Сеть не создана.</source>
        <translation>No network has been created.</translation>
    </message>
    <message>
        <source>Шаг обучения: не задан правильный ответ.</source>
        <translation>Teaching step: no right answer is given.</translation>
    </message>
    <message>
        <source>Шаг обучения: правильный ответ должен быть одной из 33 русских букв.</source>
        <translation>Teaching step: the right answer must be one of the 33 Russian letters.</translation>
    </message>
    <message>
        <source>Отменить шаг нельзя: сеть изменилась после него.</source>
        <translation>The step cannot be undone: the network has changed since.</translation>
    </message>
</context>
<context>
    <name>WholeNet</name>
    <message>
        <source>Сеть не создана.</source>
        <translation>No network has been created.</translation>
    </message>
</context>
<context>
    <name>WholeNetFile</name>
    <message>
        <source>Файл сети повреждён: его первые байты искажены.</source>
        <translation>The network file is damaged: its first bytes are altered.</translation>
    </message>
    <message>
        <source>Файл не является файлом сети нейронов букв.</source>
        <translation>The file is not a letter-neuron network file.</translation>
    </message>
    <message>
        <source>Файл сети повреждён: он обрывается раньше конца.</source>
        <translation>The network file is damaged: it ends too soon.</translation>
    </message>
    <message>
        <source>Версия файла сети %1 не поддерживается.</source>
        <translation>Network file version %1 is not supported.</translation>
    </message>
    <message>
        <source>Вид сети %1 в файле сети не поддерживается.</source>
        <translation>Network kind %1 in the network file is not supported.</translation>
    </message>
    <message>
        <source>Файл сети описывает не 33 нейрона по 1024 входа.</source>
        <translation>The network file does not describe 33 neurons of 1024 inputs.</translation>
    </message>
    <message>
        <source>Файл сети повреждён: после контрольной суммы есть лишние байты.</source>
        <translation>The network file is damaged: there are extra bytes after the checksum.</translation>
    </message>
    <message>
        <source>Файл сети повреждён: контрольная сумма не сходится.</source>
        <translation>The network file is damaged: the checksum does not match.</translation>
    </message>
    <message>
        <source>Сеть не создана.</source>
        <translation>No network has been created.</translation>
    </message>
    <message>
        <source>Вес %2 нейрона %1 не является конечным числом: такую сеть нельзя сохранить.</source>
        <translation>Weight %2 of neuron %1 is not a finite number: such a network cannot be saved.</translation>
    </message>
    <message>
        <source>В файле сети вес %2 нейрона %1 не является конечным числом.</source>
        <translation>In the network file, weight %2 of neuron %1 is not a finite number.</translation>
    </message>
</context>
<context>
    <name>WholeNetwork</name>
    <message>
        <source>Размер сети = %1 байт.</source>
        <translation>Network size = %1 bytes.</translation>
    </message>
    <message>
        <source>Размер сети = %1 байт (нейроны букв).</source>
        <translation>Network size = %1 bytes (letter neurons).</translation>
    </message>
    <message>
        <source>Сеть не создана.</source>
        <translation>No network has been created.</translation>
    </message>
    <message>
        <source>Рисунок %1×%2 точек больше сети из %3 входов.</source>
        <translation>A %1×%2 picture is larger than a network of %3 inputs.</translation>
    </message>
    <message>
        <source>Нейроны букв: %1 байт.</source>
        <translation>Letter neurons: %1 bytes.</translation>
    </message>
    <message>
        <source>Не задан правильный ответ.</source>
        <translation>No right answer is given.</translation>
    </message>
    <message>
        <source>Веса не подходят к сети.</source>
        <translation>The weights do not fit the network.</translation>
    </message>
    <message>
        <source>Скорость обучения должна быть степенью двойки от 1 до 1/65536.</source>
        <translation>The learning rate must be a power of two from 1 to 1/65536.</translation>
    </message>
</context>
<context>
    <name>TGlyphEditor</name>
    <message>
        <source>Правка</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>точку</source>
        <translation>press</translation>
    </message>
</context>
<context>
    <name>TLessonSession</name>
    <message>
        <source>Обученные веса возвращены.</source>
        <translation>The taught weights are back.</translation>
    </message>
    <message>
        <source>Мазок отменён.</source>
        <translation>Stroke undone.</translation>
    </message>
    <message>
        <source>Мазок отменён: веса снова обученные.</source>
        <translation>Stroke undone: the weights are the taught ones again.</translation>
    </message>
    <message>
        <source>Веса буквы «%1» — её средний рисунок.</source>
        <translation>Weights of the letter "%1" are its average glyph.</translation>
    </message>
    <message>
        <source>Веса буквы «%1» стёрты.</source>
        <translation>Weights of the letter "%1" cleared.</translation>
    </message>
    <message>
        <source>Веса буквы «%1» нарисованы: сеть изменена.</source>
        <translation>Weights of the letter "%1" painted: the network is changed.</translation>
    </message>
    <message>
        <source>Идёт обучение: рисовать веса можно, когда оно закончится.</source>
        <translation>Teaching is under way: weights can be painted once it ends.</translation>
    </message>
    <message>
        <source>Сеть не создана.</source>
        <translation>No network has been created.</translation>
    </message>
    <message>
        <source>Рисовать веса можно только у сети «%1».</source>
        <translation>Weights can be painted only in the network "%1".</translation>
    </message>
    <message>
        <source>Этот ответ дала прежняя сеть. Нажмите «Распознать».</source>
        <translation>An earlier network gave this answer. Press “Recognise”.</translation>
    </message>
    <message>
        <source>Этот ответ — для прежнего рисунка. Нажмите «Распознать».</source>
        <translation>This answer is for an earlier glyph. Press “Recognise”.</translation>
    </message>
    <message>
        <source>Образец %1 не читается: %2</source>
        <translation>The sample %1 cannot be read: %2</translation>
    </message>
    <message>
        <source>Проход %1: образцы не найдены (%2). Обучение остановлено, этот проход не засчитан.</source>
        <translation>Pass %1: no samples found (%2). Teaching stopped; this pass is not counted.</translation>
    </message>
    <message>
        <source>Шаг обучения: рисунок выучен как «%1».</source>
        <translation>Teaching step: the glyph was taught as “%1”.</translation>
    </message>
    <message>
        <source>Шаг обучения отменён: веса те же, что до него.</source>
        <translation>Teaching step undone: the weights are what they were before it.</translation>
    </message>
    <message>
        <source>Идёт обучение сети вида «%1»: сеть другого вида можно загрузить, когда обучение закончится.</source>
        <translation>A network of the kind “%1” is being taught: a network of another kind can be loaded once the teaching is over.</translation>
    </message>
</context>
<context>
    <name>NetKind</name>
    <message>
        <source>Глубокая сеть</source>
        <translation>Deep network</translation>
    </message>
    <message>
        <source>глубокая сеть</source>
        <translation>deep network</translation>
    </message>
    <message>
        <source>Нейрон видит свою точку</source>
        <translation>A neuron sees its own pixel</translation>
    </message>
    <message>
        <source>Нейроны букв видят весь рисунок</source>
        <translation>Letter neurons see the whole glyph</translation>
    </message>
    <message>
        <source>нейрон на точку</source>
        <translation>a neuron per pixel</translation>
    </message>
    <message>
        <source>нейроны букв</source>
        <translation>letter neurons</translation>
    </message>
</context>
<context>
    <name>DeepNetFile</name>
    <message>
        <source>В файле сети вес %1 глубокой сети не является конечным числом.</source>
        <translation>Weight %1 of the deep network in the network file is not a finite number.</translation>
    </message>
    <message>
        <source>Вес %1 глубокой сети не является конечным числом: такую сеть нельзя сохранить.</source>
        <translation>Weight %1 of the deep network is not a finite number: such a network cannot be saved.</translation>
    </message>
    <message>
        <source>Сеть не создана.</source>
        <translation>No network has been created.</translation>
    </message>
    <message>
        <source>Файл сети повреждён: контрольная сумма не сходится.</source>
        <translation>The network file is damaged: the checksum does not match.</translation>
    </message>
    <message>
        <source>Файл сети повреждён: после контрольной суммы есть лишние байты.</source>
        <translation>The network file is damaged: there are extra bytes after the checksum.</translation>
    </message>
    <message>
        <source>Файл сети описывает не те слои, что у глубокой сети этой программы.</source>
        <translation>The network file describes other layers than this program's deep network has.</translation>
    </message>
    <message>
        <source>Вид сети %1 в файле сети не поддерживается.</source>
        <translation>Network kind %1 in the network file is not supported.</translation>
    </message>
    <message>
        <source>Версия файла сети %1 не поддерживается.</source>
        <translation>Network file version %1 is not supported.</translation>
    </message>
    <message>
        <source>Файл сети повреждён: он обрывается раньше конца.</source>
        <translation>The network file is damaged: it ends too soon.</translation>
    </message>
    <message>
        <source>Файл не является файлом глубокой сети.</source>
        <translation>The file is not a deep network file.</translation>
    </message>
    <message>
        <source>Файл сети повреждён: его первые байты искажены.</source>
        <translation>The network file is damaged: its first bytes are altered.</translation>
    </message>
</context>
<context>
    <name>DeepNetwork</name>
    <message>
        <source>Размер сети = %1 байт.</source>
        <translation>Network size = %1 bytes.</translation>
    </message>
    <message>
        <source>Размер сети = %1 байт (глубокая сеть).</source>
        <translation>Network size = %1 bytes (deep network).</translation>
    </message>
    <message>
        <source>Веса не подходят к сети.</source>
        <translation>The weights do not fit the network.</translation>
    </message>
    <message>
        <source>Глубокая сеть: %1 байт.</source>
        <translation>Deep network: %1 bytes.</translation>
    </message>
    <message>
        <source>Не задан правильный ответ.</source>
        <translation>No right answer is given.</translation>
    </message>
    <message>
        <source>Рисунок %1×%2 точек больше сети из %3 входов.</source>
        <translation>A %1×%2 picture is larger than a network of %3 inputs.</translation>
    </message>
    <message>
        <source>Сеть не создана.</source>
        <translation>No network has been created.</translation>
    </message>
</context>
<context>
    <name>PictureImport</name>
    <message>
        <source>Не видно, какая это буква: назовите буквой файл или его папку.</source>
        <translation>Its letter cannot be told: name the file or its folder by the letter.</translation>
    </message>
    <message>
        <source>Картинка повреждена.</source>
        <translation>The picture is damaged.</translation>
    </message>
    <message>
        <source>Картинка слишком велика: %1 × %2 точек.</source>
        <translation>The picture is too large: %1 × %2 pixels.</translation>
    </message>
    <message>
        <source>Это не картинка.</source>
        <translation>This is not a picture.</translation>
    </message>
    <message>
        <source>На картинке нет рисунка: она вся одного цвета.</source>
        <translation>The picture holds no drawing: it is one colour all over.</translation>
    </message>
</context>
<context>
    <name>TImportDialog</name>
    <message>
        <source>Взяты из картинок: %1 в %2</source>
        <translation>Taken from pictures: %1 in %2</translation>
    </message>
    <message>
        <source>Взять образцы из картинок…</source>
        <translation>Take samples from pictures…</translation>
    </message>
    <message>
        <source>образцов</source>
        <translation>samples</translation>
    </message>
    <message>
        <source>образца</source>
        <translation>samples</translation>
    </message>
    <message>
        <source>образец</source>
        <translation>sample</translation>
    </message>
    <message>
        <source>Будет сохранено: %1 в %2</source>
        <translation>To be saved: %1 in %2</translation>
    </message>
    <message>
        <source>Папка с картинками букв</source>
        <translation>Folder of pictures of letters</translation>
    </message>
    <message>
        <source>Картинки (*.png *.jpg *.jpeg *.bmp *.gif *.tif *.tiff);;Все файлы (*)</source>
        <translation>Pictures (*.png *.jpg *.jpeg *.bmp *.gif *.tif *.tiff);;All files (*)</translation>
    </message>
    <message>
        <source>Картинки с буквами</source>
        <translation>Pictures of letters</translation>
    </message>
    <message>
        <source>%1 — %2</source>
        <translation>%1 — %2</translation>
    </message>
    <message>
        <source>Снимите отметку с картинки, которую не нужно брать:</source>
        <translation>Clear the box of a picture not to be taken:</translation>
    </message>
    <message>
        <source>Картинки, которые нельзя взять, будут перечислены здесь.</source>
        <translation>Pictures that cannot be taken are listed here.</translation>
    </message>
    <message>
        <source>Автор:</source>
        <translation>Author:</translation>
    </message>
    <message>
        <source>по имени папки</source>
        <translation>named after the folder</translation>
    </message>
    <message>
        <source>Папка…</source>
        <translation>Folder…</translation>
    </message>
    <message>
        <source>Картинки…</source>
        <translation>Pictures…</translation>
    </message>
    <message>
        <source>Взять образцы из картинок</source>
        <translation>Take samples from pictures</translation>
    </message>
</context>
<context>
    <name>DeepMaps</name>
    <message>
        <source>вес фильтра; оранжевое — за чернила, синее — против</source>
        <translation>filter weight; orange favours ink, blue opposes it</translation>
    </message>
    <message>
        <source>Чем темнее точка карты, тем сильнее там откликнулся канал; у каждого слоя своя шкала — от 0 до его наибольшего отклика. Каждый слой видит уменьшенную вдвое карту предыдущего (выбор максимума из 2 × 2), поэтому второй слой замечает уже части буквы, а не штрихи.</source>
        <translation>The darker a map's pixel, the stronger the channel responded there; each layer has its own scale, from 0 to its strongest response. Each layer sees the previous one's map halved (the maximum of each 2 × 2), so the second layer notices parts of the letter rather than strokes.</translation>
    </message>
    <message>
        <source>Слой 2: 16 карт признаков 16 × 16 (после ReLU)</source>
        <translation>Layer 2: 16 feature maps 16 × 16 (after ReLU)</translation>
    </message>
    <message>
        <source>Слой 1: 8 карт признаков 32 × 32 (после ReLU)</source>
        <translation>Layer 1: 8 feature maps 32 × 32 (after ReLU)</translation>
    </message>
    <message>
        <source>Что видит каждый слой в этом рисунке</source>
        <translation>What each layer sees in this drawing</translation>
    </message>
    <message>
        <source>Фильтры первого слоя (3 × 3): что ищет каждый из 8 каналов</source>
        <translation>First-layer filters (3 × 3): what each of the 8 channels looks for</translation>
    </message>
    <message>
        <source>Это приближение: градиент говорит, как сдвинется разница при малом изменении точки, а слои с ReLU и выбором максимума ломают эту прямую уже рядом. У одного слоя эта страница точна: там вклады складываются в счёт буквы без остатка.</source>
        <translation>This is an approximation: the gradient tells how the difference moves for a small change of a pixel, and the ReLU and max-pooling layers bend that straight line close by. For a single layer this page is exact: there the contributions add up to the letter's score with nothing left over.</translation>
    </message>
    <message>
        <source>Оранжевые точки тянут к %1, синие — к %2.</source>
        <translation>Orange pixels pull toward %1, blue ones toward %2.</translation>
    </message>
    <message>
        <source>Разница счетов %1 − %2: %3; сумма вкладов (градиент × вход): %4.</source>
        <translation>Score difference %1 − %2: %3; sum of contributions (gradient × input): %4.</translation>
    </message>
    <message>
        <source>Второй — %1: счёт %2 → выход %3.</source>
        <translation>Second — %1: score %2 → output %3.</translation>
    </message>
    <message>
        <source>Для сравнения — %1: счёт %2 → выход %3.</source>
        <translation>For comparison — %1: score %2 → output %3.</translation>
    </message>
    <message>
        <source>Ответ — %1: счёт до softmax %2 → выход %3.</source>
        <translation>Answer — %1: score before softmax %2 → output %3.</translation>
    </message>
    <message>
        <source>градиент × вход</source>
        <translation>gradient × input</translation>
    </message>
    <message>
        <source>градиент %1 − %2</source>
        <translation>gradient %1 − %2</translation>
    </message>
    <message>
        <source>скрытый слой</source>
        <translation>hidden layer</translation>
    </message>
    <message>
        <source>вход сети</source>
        <translation>network input</translation>
    </message>
</context>
<context>
    <name>ClassFile</name>
    <message>
        <source>; сеть: «%1»</source>
        <translation>; network: “%1”</translation>
    </message>
    <message>
        <source>, уже были: %1</source>
        <translation>, already there: %1</translation>
    </message>
    <message>
        <source> (%1 под новыми именами)</source>
        <translation> (%1 under new names)</translation>
    </message>
    <message>
        <source>Добавлено образцов класса: %1</source>
        <translation>Class samples added: %1</translation>
    </message>
    <message>
        <source>Образцы класса не добавлены: папку «%1» не создать.</source>
        <translation>The class samples were not added: the folder “%1” cannot be created.</translation>
    </message>
    <message>
        <source>Образцы класса добавлены не все: файл «%1» не записать: %2.</source>
        <translation>Not all class samples were added: the file “%1” cannot be written: %2.</translation>
    </message>
    <message>
        <source>Образцы класса добавлены не все: файл «%1» не создать: %2.</source>
        <translation>Not all class samples were added: the file “%1” cannot be created: %2.</translation>
    </message>
    <message>
        <source>файл повреждён: его контрольная сумма SHA-256 не сходится.</source>
        <translation>the file is damaged: its SHA-256 checksum does not match.</translation>
    </message>
    <message>
        <source>файл повреждён: после его конца есть лишние байты.</source>
        <translation>the file is damaged: there are extra bytes after its end.</translation>
    </message>
    <message>
        <source>в нём %1, а больше %2 не берётся.</source>
        <translation>it holds %1, and no more than %2 are taken.</translation>
    </message>
    <message>
        <source>его версия %1 этой программе не знакома.</source>
        <translation>its version %1 is unknown to this program.</translation>
    </message>
    <message>
        <source>файл обрывается: он записан не до конца.</source>
        <translation>the file is cut short: it was not written to the end.</translation>
    </message>
    <message>
        <source>он больше %1.</source>
        <translation>it is larger than %1.</translation>
    </message>
    <message>
        <source>это не файл образцов класса.</source>
        <translation>this is not a class samples file.</translation>
    </message>
    <message>
        <source>он вышел бы больше %1.</source>
        <translation>it would be larger than %1.</translation>
    </message>
    <message>
        <source>в нём было бы %1, а больше %2 не берётся.</source>
        <translation>it would hold %1, and no more than %2 are taken.</translation>
    </message>
    <message>
        <source>номер должен быть числом до девяти цифр</source>
        <translation>the number must have at most nine digits</translation>
    </message>
    <message>
        <source>автор может содержать только буквы, цифры и дефисы</source>
        <translation>the author may hold only letters, digits and dashes</translation>
    </message>
    <message>
        <source>после буквы могут идти только автор и номер</source>
        <translation>only an author and a number may follow the letter</translation>
    </message>
    <message>
        <source>после буквы должно идти «_» или «.bmp»</source>
        <translation>the letter must be followed by “_” or “.bmp”</translation>
    </message>
    <message>
        <source>оно должно кончаться на «.bmp»</source>
        <translation>it must end in “.bmp”</translation>
    </message>
    <message>
        <source>оно должно начинаться с одной из 33 заглавных русских букв</source>
        <translation>it must begin with one of the 33 capital Russian letters</translation>
    </message>
    <message>
        <source>в нём есть управляющий знак</source>
        <translation>it contains a control character</translation>
    </message>
    <message>
        <source>в нём есть «..»</source>
        <translation>it contains “..”</translation>
    </message>
    <message>
        <source>в нём есть «/»</source>
        <translation>it contains “/”</translation>
    </message>
    <message>
        <source>имя пусто</source>
        <translation>the name is empty</translation>
    </message>
    <message>
        <source>записей</source>
        <translation>entries</translation>
    </message>
    <message>
        <source>записи</source>
        <translation>entries</translation>
    </message>
    <message>
        <source>запись</source>
        <translation>entry</translation>
    </message>
    <message>
        <source>байта</source>
        <translation>bytes</translation>
    </message>
    <message>
        <source>байт</source>
        <translation>bytes</translation>
    </message>
    <message>
        <source>%1 МБ</source>
        <translation>%1 MB</translation>
    </message>
    <message>
        <source>в нём запись неизвестного вида %1.</source>
        <translation>it holds an entry of unknown kind %1.</translation>
    </message>
    <message>
        <source>в нём больше одних настроек обучения.</source>
        <translation>it holds more than one set of run settings.</translation>
    </message>
    <message>
        <source>сеть «%1» — не файл сети.</source>
        <translation>the network “%1” is not a network file.</translation>
    </message>
    <message>
        <source>в нём больше одной сети.</source>
        <translation>it holds more than one network.</translation>
    </message>
    <message>
        <source>образец «%1» — не рисунок BMP 32×32 точки.</source>
        <translation>the sample “%1” is not a 32×32 BMP picture.</translation>
    </message>
    <message>
        <source>оно встречается дважды</source>
        <translation>it occurs twice</translation>
    </message>
    <message>
        <source>длиннее %1 байт</source>
        <translation>it is longer than %1 bytes</translation>
    </message>
    <message>
        <source>в нём есть имя не в UTF-8.</source>
        <translation>it holds a name that is not UTF-8.</translation>
    </message>
    <message>
        <source>его настройки обучения повреждены.</source>
        <translation>its run settings are damaged.</translation>
    </message>
    <message>
        <source>сеть должна называться чистым именем с «.net»</source>
        <translation>a network must be named by a clean name with “.net”</translation>
    </message>
    <message>
        <source>имя «%1» не годится: %2</source>
        <translation>the name “%1” is not allowed: %2</translation>
    </message>
    <message>
        <source>Файл образцов класса не принят: %1</source>
        <translation>The class samples file was refused: %1</translation>
    </message>
</context>
<context>
    <name>TClassFileCommands</name>
    <message>
        <source>Добавить образцы класса…</source>
        <translation>Add class samples…</translation>
    </message>
    <message>
        <source>Сохранить образцы класса…</source>
        <translation>Save class samples…</translation>
    </message>
    <message>
        <source>; не вошли: %1</source>
        <translation>; left out: %1</translation>
    </message>
    <message>
        <source>, с сетью (%1)</source>
        <translation>, with the network (%1)</translation>
    </message>
    <message>
        <source>образцов</source>
        <translation>samples</translation>
    </message>
    <message>
        <source>образца</source>
        <translation>samples</translation>
    </message>
    <message>
        <source>образец</source>
        <translation>sample</translation>
    </message>
    <message>
        <source>Образцы класса сохранены: %1 в «%2»</source>
        <translation>Class samples saved: %1 in “%2”</translation>
    </message>
    <message>
        <source>Своих образцов класса нет: в папке «%1» нет ни одного.</source>
        <translation>The class has no samples of its own: the folder “%1” holds none.</translation>
    </message>
    <message>
        <source>Файл «%1» уже есть. Заменить его?</source>
        <translation>The file “%1” exists. Replace it?</translation>
    </message>
    <message>
        <source>Положить в файл и текущую сеть с её настройками обучения?</source>
        <translation>Put the current network and its run settings into the file too?</translation>
    </message>
    <message>
        <source>Образцы класса</source>
        <translation>Class samples</translation>
    </message>
    <message>
        <source>%1, скорость %2</source>
        <translation>%1, rate %2</translation>
    </message>
    <message>
        <source>без зерна</source>
        <translation>no seed</translation>
    </message>
    <message>
        <source>зерно %1</source>
        <translation>seed %1</translation>
    </message>
    <message>
        <source>Образцы класса (*.vclass)|*.vclass|Все файлы (*.*)|*.*</source>
        <translation>Class samples (*.vclass)|*.vclass|All files (*.*)|*.*</translation>
    </message>
</context>
<context>
    <name>PupilCheck</name>
    <message>
        <source>Все свои образцы — одного ученика («%1»): для проверки по ученикам нужны образцы хотя бы двух.</source>
        <translation>All the class's own samples are one pupil's (“%1”): a check by pupil needs the samples of two at least.</translation>
    </message>
    <message>
        <source>В папке своих образцов «%1» нет образцов букв: сохраните рисунки учеников как образцы или соберите их.</source>
        <translation>The folder of the class's own samples “%1” holds no letter samples: save the pupils' drawings as samples, or collect them.</translation>
    </message>
    <message>
        <source>без имени</source>
        <translation>no name</translation>
    </message>
</context>
<context>
    <name>TPupilsWindow</name>
    <message>
        <source>обучена со всеми</source>
        <translation>taught with all</translation>
    </message>
    <message>
        <source>обучена без его образцов</source>
        <translation>taught without their samples</translation>
    </message>
    <message>
        <source>все прочитаны верно</source>
        <translation>all read right</translation>
    </message>
    <message>
        <source> (как %1)</source>
        <translation> (as %1)</translation>
    </message>
    <message>
        <source>%1 %2 из %3</source>
        <translation>%1 %2 of %3</translation>
    </message>
    <message>
        <source>%1 из %2</source>
        <translation>%1 of %2</translation>
    </message>
    <message>
        <source> Остановлено.</source>
        <translation> Stopped.</translation>
    </message>
    <message>
        <source>Проверено учеников: %1 из %2, сеть вида «%3», %4, зерно %5.</source>
        <translation>Pupils checked: %1 of %2, network of the kind “%3”, %4, seed %5.</translation>
    </message>
    <message>
        <source>Не удалось: %1</source>
        <translation>Failed: %1</translation>
    </message>
    <message>
        <source>проходов</source>
        <translation>passes</translation>
    </message>
    <message>
        <source>прохода</source>
        <translation>passes</translation>
    </message>
    <message>
        <source>проход</source>
        <translation>pass</translation>
    </message>
    <message>
        <source>учеников</source>
        <translation>pupils</translation>
    </message>
    <message>
        <source>ученика</source>
        <translation>pupils</translation>
    </message>
    <message>
        <source>ученик</source>
        <translation>pupil</translation>
    </message>
    <message>
        <source>Проверяется: %1, сеть вида «%2», %3, зерно %4.</source>
        <translation>Checking: %1, network of the kind “%2”, %3, seed %4.</translation>
    </message>
    <message>
        <source>Не удалось на образце %1: %2</source>
        <translation>Failed at the sample %1: %2</translation>
    </message>
    <message>
        <source>Не читается %1: %2</source>
        <translation>Cannot read %1: %2</translation>
    </message>
    <message>
        <source>Каждый ученик по очереди не участвует в обучении новой сети вида «%1»; она читает его образцы. Для сравнения — сеть, обученная на образцах всех. Образцы учеников: %2</source>
        <translation>Each pupil in turn is left out of teaching a new network of the kind “%1”, which then reads that pupil's samples; beside it, a network taught with everyone's samples. The pupils' samples: %2</translation>
    </message>
    <message>
        <source>Труднее всего</source>
        <translation>Hardest</translation>
    </message>
    <message>
        <source>Со всеми, %</source>
        <translation>With all, %</translation>
    </message>
    <message>
        <source>Без его образцов, %</source>
        <translation>Without their samples, %</translation>
    </message>
    <message>
        <source>Образцов</source>
        <translation>Samples</translation>
    </message>
    <message>
        <source>Ученик</source>
        <translation>Pupil</translation>
    </message>
    <message>
        <source>Проходов обучения:</source>
        <translation>Teaching passes:</translation>
    </message>
    <message>
        <source>верно, %</source>
        <translation>right, %</translation>
    </message>
    <message>
        <source>Доля образцов ученика, прочитанных верно</source>
        <translation>Share of the pupil's samples read right</translation>
    </message>
    <message>
        <source>Проверка по ученикам</source>
        <translation>Check by pupil</translation>
    </message>
    <message>
        <source>Остановить</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Проверить</source>
        <translation>Check</translation>
    </message>
</context>
<context>
    <name>HiddenUnits</name>
    <message>
        <source>Сеть с тех пор училась: это нейроны прежних весов. Нажмите «Найти», чтобы увидеть нынешние.</source>
        <translation>The network has learned since: these are the units of its earlier weights. Press "Find" to see the present ones.</translation>
    </message>
    <message>
        <source>У глубокой сети 64 скрытых нейрона между слоями свёртки и 33 буквами. Для каждого — рисунки, на которые он откликается сильнее всего (из выбранных, как их видит сеть, с откликом под каждым), буквы, счёт которых он поднимает сильнее всего («за»), и буква, которую он снижает сильнее всего («против»): его веса к выходам. Это примеры, а не точный ответ: другой рисунок может возбудить нейрон ещё сильнее, а буква зависит от всех нейронов вместе.</source>
        <translation>The deep network has 64 hidden units between its convolution layers and the 33 letters. For each: the drawings it responds to most (among those chosen, as the network sees them, with the response under each), the letters whose scores it raises most ("for") and the letter it lowers most ("against"): its weights to the outputs. These are examples, not an exact answer: another drawing may excite the unit more still, and a letter depends on all the units together.</translation>
    </message>
    <message>
        <source>против: %1 %2</source>
        <translation>against: %1 %2</translation>
    </message>
    <message>
        <source>за: %1</source>
        <translation>for: %1</translation>
    </message>
    <message>
        <source> (остановлено)</source>
        <translation> (stopped)</translation>
    </message>
    <message>
        <source>%1 — прочитано рисунков: %2; молчат нейронов: %3 из %4.</source>
        <translation>%1 — drawings read: %2; units silent: %3 of %4.</translation>
    </message>
    <message>
        <source>Не удалось: %1</source>
        <translation>Failed: %1</translation>
    </message>
    <message>
        <source>Ищется на: %1</source>
        <translation>Searching: %1</translation>
    </message>
    <message>
        <source>В «%1» нет образцов букв.</source>
        <translation>There are no letter samples in "%1".</translation>
    </message>
    <message>
        <source>Не читается %1: %2</source>
        <translation>Cannot read %1: %2</translation>
    </message>
    <message>
        <source>Папка проверки не выбрана: выберите её в меню «Сеть».</source>
        <translation>No test folder is chosen: choose one in the "Network" menu.</translation>
    </message>
    <message>
        <source>Скрытые нейроны есть только у глубокой сети: создайте или загрузите её.</source>
        <translation>Only the deep network has hidden units: create or load one.</translation>
    </message>
    <message>
        <source>папка проверки: %1</source>
        <translation>test folder: %1</translation>
    </message>
    <message>
        <source>папка проверки (не выбрана)</source>
        <translation>test folder (none chosen)</translation>
    </message>
    <message>
        <source>обучающие образцы</source>
        <translation>the taught samples</translation>
    </message>
    <message>
        <source>Сети нет: создайте или загрузите глубокую сеть.</source>
        <translation>There is no network: create or load a deep network.</translation>
    </message>
    <message>
        <source>У этой сети нет скрытого слоя: каждый её нейрон смотрит прямо на точки рисунка, и что он ищет, видно на странице «Веса». Скрытые нейроны есть только у глубокой сети.</source>
        <translation>This network has no hidden layer: each of its neurons looks straight at the drawing's pixels, and what it looks for is seen on the "Weights" page. Only the deep network has hidden units.</translation>
    </message>
    <message>
        <source>Рисунки:</source>
        <translation>Drawings:</translation>
    </message>
    <message>
        <source>Остановить</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Найти</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>Нажмите «Найти», чтобы увидеть, на какие рисунки откликается каждый нейрон.</source>
        <translation>Press "Find" to see which drawings each unit responds to.</translation>
    </message>
    <message>
        <source>не поднимает ни одной буквы</source>
        <translation>raises no letter</translation>
    </message>
    <message>
        <source>№%1
%2 из %3</source>
        <translation>#%1
%2 of %3</translation>
    </message>
    <message>
        <source>№%1
молчит</source>
        <translation>#%1
silent</translation>
    </message>
    <message>
        <source>%1: откликается на %2 из %3</source>
        <translation>%1: responds to %2 of %3</translation>
    </message>
    <message>
        <source>%1: не откликнулся ни на один рисунок</source>
        <translation>%1: responded to no drawing</translation>
    </message>
    <message>
        <source>№%1</source>
        <translation>#%1</translation>
    </message>
</context>
<context>
    <name>TGuessField</name>
    <message>
        <source>прогноз: «%1»</source>
        <translation>guess: “%1”</translation>
    </message>
    <message>
        <source>Прогноз класса: «%1»</source>
        <translation>Class's guess: “%1”</translation>
    </message>
    <message>
        <source>Прогноз класса:</source>
        <translation>Class's guess:</translation>
    </message>
    <message>
        <source>Что, по мнению класса, получится? Прогноз останется рядом с итогом; его можно не писать.</source>
        <translation>What does the class think will happen? The guess stays beside the result; it may be left empty.</translation>
    </message>
</context>
<context>
    <name>LetterTemplates</name>
    <message>
        <source>%1 разность</source>
        <translation>%1 diff.</translation>
    </message>
    <message>
        <source>%1 среднее</source>
        <translation>%1 average</translation>
    </message>
    <message>
        <source>%1 веса</source>
        <translation>%1 weights</translation>
    </message>
    <message>
        <source>Образец %1 не читается: %2</source>
        <translation>The sample %1 cannot be read: %2</translation>
    </message>
</context>
<context>
    <name>NeuronPaint</name>
    <message>
        <source>Читается папка проверки: %1…</source>
        <translation>Reading the test folder: %1…</translation>
    </message>
    <message>
        <source>Читаются обучающие образцы, чтобы найти средние рисунки букв…</source>
        <translation>Reading the training samples to find the letters' average glyphs…</translation>
    </message>
    <message>
        <source>Отменить мазок</source>
        <translation>Undo stroke</translation>
    </message>
    <message>
        <source>У буквы «%1» нет обучающих образцов: среднего рисунка нет.</source>
        <translation>The letter "%1" has no taught samples: there is no average glyph.</translation>
    </message>
    <message>
        <source>Шаблон или разность? У каждой буквы: её веса, средний рисунок её образцов (%1, подготовленных, как их видит сеть) и разность — веса минус шаблон, каждое по своей шкале. Оранжевое в разности — то, что нейрон ценит больше шаблона; синее — штрихи, общие с другими буквами, которые ничего не решают.</source>
        <translation>Template or difference? For each letter: its weights, the average glyph of its samples (%1, prepared as the network sees them) and the difference, weights minus template, each on its own scale. Orange in the difference is what the neuron values more than the template; blue marks strokes shared with other letters, which decide nothing.</translation>
    </message>
    <message>
        <source>Рядом с весами каждой буквы — средний рисунок её образцов и их разность</source>
        <translation>Beside each letter's weights, the average glyph of its samples and the difference of the two</translation>
    </message>
    <message>
        <source>Шаблон или разность?</source>
        <translation>Template or difference?</translation>
    </message>
    <message>
        <source>Рисовать нейрон</source>
        <translation>Paint a neuron</translation>
    </message>
    <message>
        <source>Сети нет: создайте её кнопкой «Создать сеть» или загрузите из файла.</source>
        <translation>No network: create one with “Create network” or load one from a file.</translation>
    </message>
    <message>
        <source>Рисовать нейрон и сравнивать его с шаблоном можно только у сети «%1»: у неё каждая буква — один нейрон, и его веса — карта 32×32.</source>
        <translation>A neuron can be painted and set against a template only in the network "%1": there each letter is one neuron, and its weights are a 32×32 map.</translation>
    </message>
    <message>
        <source>сходство %1, образцов %2</source>
        <translation>likeness %1, samples %2</translation>
    </message>
    <message>
        <source>сходство —, образцов %1</source>
        <translation>likeness —, samples %1</translation>
    </message>
    <message>
        <source>Сходство весов с шаблоном: косинус угла между ними, от −1 до 1; 1 — веса и есть шаблон</source>
        <translation>Likeness of the weights to the template: the cosine of the angle between them, from −1 to 1; 1 means the weights are the template</translation>
    </message>
    <message>
        <source>вес; слева нарисованные, справа обученные</source>
        <translation>weight; painted on the left, taught on the right</translation>
    </message>
    <message>
        <source>%1 обученные</source>
        <translation>%1 taught</translation>
    </message>
    <message>
        <source>Ширина:</source>
        <translation>Width:</translation>
    </message>
    <message>
        <source>Сила:</source>
        <translation>Strength:</translation>
    </message>
    <message>
        <source>Буква:</source>
        <translation>Letter:</translation>
    </message>
    <message>
        <source>Прочитать папку проверки нарисованной сетью и обученной</source>
        <translation>Read the test folder with the painted network and with the taught one</translation>
    </message>
    <message>
        <source>Веса буквы = сила × её средний обучающий рисунок: шаблон буквы</source>
        <translation>The letter's weights = strength × its average taught glyph: a template of the letter</translation>
    </message>
    <message>
        <source>Ширина кисти в точках</source>
        <translation>Brush width in pixels</translation>
    </message>
    <message>
        <source>Сила кисти: вес, который она ставит (со знаком кисти)</source>
        <translation>Brush strength: the weight it sets (with the brush's sign)</translation>
    </message>
    <message>
        <source>Синяя кисть: вес против буквы (правая кнопка мыши рисует другой кистью)</source>
        <translation>Blue brush: a weight against the letter (the right mouse button paints with the other brush)</translation>
    </message>
    <message>
        <source>Оранжевая кисть: вес за букву</source>
        <translation>Orange brush: a weight for the letter</translation>
    </message>
    <message>
        <source>против</source>
        <translation>against</translation>
    </message>
    <message>
        <source>за</source>
        <translation>for</translation>
    </message>
    <message>
        <source>Проверить</source>
        <translation>Check</translation>
    </message>
    <message>
        <source>Вернуть обученные веса</source>
        <translation>Bring back the taught weights</translation>
    </message>
    <message>
        <source>Отменить мазок</source>
        <translation>Undo stroke</translation>
    </message>
    <message>
        <source>Со среднего рисунка</source>
        <translation>From the average glyph</translation>
    </message>
    <message>
        <source>Очистить</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Веса буквы, которые можно рисовать</source>
        <translation>The letter's weights, to paint</translation>
    </message>
</context>
<context>
    <name>NeuronPainting</name>
    <message>
        <source>Веса не рисовали: обученные веса и так на месте.</source>
        <translation>No weights were painted: the taught weights are in place.</translation>
    </message>
    <message>
        <source>Отменять нечего: веса не рисовали.</source>
        <translation>Nothing to undo: no weights were painted.</translation>
    </message>
    <message>
        <source>Кисть может быть шириной от 1 до 7 точек.</source>
        <translation>The brush may be 1 to 7 pixels wide.</translation>
    </message>
    <message>
        <source>Сила кисти должна быть от 0 до 100.</source>
        <translation>The brush strength must be from 0 to 100.</translation>
    </message>
    <message>
        <source>Веса не подходят к сети.</source>
        <translation>The weights do not fit the network.</translation>
    </message>
    <message>
        <source>Сеть не создана.</source>
        <translation>No network has been created.</translation>
    </message>
    <message>
        <source>Такой буквы нет: рисовать можно веса одной из 33 букв.</source>
        <translation>No such letter: the weights of one of the 33 letters can be painted.</translation>
    </message>
</context>
<context>
    <name>PaintCheck</name>
    <message>
        <source>Обученная сеть: верно %1. %2</source>
        <translation>Taught network: %1 right. %2</translation>
    </message>
    <message>
        <source>Нарисованная сеть: верно %1. %2</source>
        <translation>Painted network: %1 right. %2</translation>
    </message>
    <message>
        <source>Папка %1, образцов: %2.</source>
        <translation>Folder %1, samples: %2.</translation>
    </message>
    <message>
        <source>; за «%1» приняты чужих: %2</source>
        <translation>; others taken for "%1": %2</translation>
    </message>
    <message>
        <source>; прочитаны как %1</source>
        <translation>; read as %1</translation>
    </message>
    <message>
        <source>%1: верно %2 из %3</source>
        <translation>%1: %2 of %3 right</translation>
    </message>
    <message>
        <source>папка не выбрана</source>
        <translation>no folder chosen</translation>
    </message>
    <message>
        <source>В папке проверки нет образцов: %1. Выберите её: «Сеть» → «Проверить на папке…».</source>
        <translation>The test folder holds no samples: %1. Choose it with "Network" → "Test on a folder…".</translation>
    </message>
</context>
<context>
    <name>HandArithmetic</name>
    <message>
        <source>Вход 0: вес этой точки не меняется.</source>
        <translation>Input 0: this pixel's weight does not change.</translation>
    </message>
    <message>
        <source>Так сдвинулись все 1024 веса нейрона: у всех один и тот же вход.</source>
        <translation>All 1024 weights of the neuron moved so: they all have the same input.</translation>
    </message>
    <message>
        <source>вес: %1 + %2 = %3</source>
        <translation>weight: %1 + %2 = %3</translation>
    </message>
    <message>
        <source>Δw = %1 × (%2 − %3) × %4 = %5</source>
        <translation>Δw = %1 × (%2 − %3) × %4 = %5</translation>
    </message>
    <message>
        <source>Δw = скорость × (цель − выход) × вход</source>
        <translation>Δw = rate × (target − output) × input</translation>
    </message>
    <message>
        <source>Буква %1, точка %2</source>
        <translation>Letter %1, pixel %2</translation>
    </message>
    <message>
        <source>%1, точка %2</source>
        <translation>%1, pixel %2</translation>
    </message>
    <message>
        <source>Наведите мышь на точку карты: здесь появится её расчёт с числами сети. Щелчок оставляет расчёт на месте до щелчка по другой точке.</source>
        <translation>Point at a pixel of a map: its calculation with the network's numbers appears here. A click keeps it until another pixel is clicked.</translation>
    </message>
    <message>
        <source>Вход %1; выход до шага = σ(%2) = %3</source>
        <translation>Input %1; output before the step = σ(%2) = %3</translation>
    </message>
    <message>
        <source>закрашена</source>
        <translation>inked</translation>
    </message>
    <message>
        <source>пустая</source>
        <translation>empty</translation>
    </message>
    <message>
        <source>Вход %1 (точка %2); выход до шага %3</source>
        <translation>Input %1 (pixel %2); output before the step %3</translation>
    </message>
    <message>
        <source>Цель 0: учили «%1», а не эту букву</source>
        <translation>Target 0: taught “%1”, not this letter</translation>
    </message>
    <message>
        <source>Цель 0: учили «%1», цель 1 только у нейрона %2</source>
        <translation>Target 0: taught “%1”, target 1 only for neuron %2</translation>
    </message>
    <message>
        <source>Цель 1: учили «%1»</source>
        <translation>Target 1: taught “%1”</translation>
    </message>
    <message>
        <source>s = вес 1 × вход + вес 2 × вход + … + вес 1024 × вход = %1 × %3 + %2 × %3 + … + %4 × %3 = %5</source>
        <translation>s = weight 1 × input + weight 2 × input + … + weight 1024 × input = %1 × %3 + %2 × %3 + … + %4 × %3 = %5</translation>
    </message>
    <message>
        <source>вес %1 × вход = %2 × %3 = %4</source>
        <translation>weight %1 × input = %2 × %3 = %4</translation>
    </message>
    <message>
        <source>Все 1024 входа нейрона = %1</source>
        <translation>All 1024 inputs of the neuron = %1</translation>
    </message>
    <message>
        <source>Точка закрашена: все 1024 входа нейрона = 1</source>
        <translation>The pixel is inked: all 1024 inputs of the neuron = 1</translation>
    </message>
    <message>
        <source>Точка пустая: все 1024 входа нейрона = 0</source>
        <translation>The pixel is empty: all 1024 inputs of the neuron = 0</translation>
    </message>
    <message>
        <source>%1 видит точку %2</source>
        <translation>%1 sees pixel %2</translation>
    </message>
    <message>
        <source>%1: s = сумма вкладов всех 1024 точек = %2</source>
        <translation>%1: s = sum of the contributions of all 1024 pixels = %2</translation>
    </message>
    <message>
        <source>%1 − %2: %3 − %4 = %5</source>
        <translation>%1 − %2: %3 − %4 = %5</translation>
    </message>
    <message>
        <source>%1: вес × вход = %2 × %3 = %4</source>
        <translation>%1: weight × input = %2 × %3 = %4</translation>
    </message>
    <message>
        <source>Точка %1: вход %2</source>
        <translation>Pixel %1: input %2</translation>
    </message>
    <message>
        <source>У глубокой сети расчёта по точкам нет: её страницы показывают только оценки.</source>
        <translation>The deep network has no pixel-by-pixel calculation: its pages show only estimates.</translation>
    </message>
    <message>
        <source>%1выход = 1 / (1 + e^(−s)) = 1 / (1 + e^(%2)) = %3 (%4)</source>
        <translation>%1output = 1 / (1 + e^(−s)) = 1 / (1 + e^(%2)) = %3 (%4)</translation>
    </message>
    <message>
        <source>Нейрон %1 (не буква)</source>
        <translation>Neuron %1 (no letter)</translation>
    </message>
    <message>
        <source>Нейрон %1 (буква %2)</source>
        <translation>Neuron %1 (letter %2)</translation>
    </message>
</context>
</TS>