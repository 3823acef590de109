program MyTarvek;

function CompileTest(InpVar: integer): integer; stdcall;
begin
  asm
	pushad		{запоминаем регистры}
	mov	eax,InpVar
	cmp	eax,0	{ 1:	< (InpVar, 0) }
	setl	al
	and	eax,1
	jnz	@F1	{ 2:	if (^1, ^5) }
	jmp	@M5
@F1:
	xor	eax,eax
	dec	eax
	mov	Result,eax	{ 3:	:= (CompileTest, -1) }
	jmp	@M10	{ 4:	jmp (1, ^10) }
@M5:
	mov	eax,InpVar
	cmp	eax,0	{ 5:	= (InpVar, 0) }
	sete	al
	and	eax,1
	jnz	@F5	{ 6:	if (^5, ^9) }
	jmp	@M9
@F5:
	xor	eax,eax
	mov	Result,eax	{ 7:	:= (CompileTest, 0) }
	jmp	@M10	{ 8:	jmp (1, ^10) }
@M9:
	xor	eax,eax
	inc	eax
	mov	Result,eax	{ 9:	:= (CompileTest, 1) }
@M10:
	nop		{ 10:	nop (0, 0) }
	popad		{восстанавливаем регистры}
  end;
end;

var InpVar: integer;

begin
  readln(InpVar);
  writeln(CompileTest(InpVar));
  readln;
end.
